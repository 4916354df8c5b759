#pragma once

#include "Pinwell/details/CueOperationErrorView.h"
#include "Pinwell/notch-model/CueWindowModel.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace pinwell {

class DashboardRouter;
class LanguageStore;
class PinwellButton;

// The banners at the bottom of the dashboard: the last operation's error (with Retry and
// Discard for a failed save, else a close button) and the overdue reminders still to be caught
// up (Review one, or Dismiss them all).
class BannerStack : public QWidget {
    Q_OBJECT
public:
    BannerStack(CueWindowModel model, DashboardRouter& router, LanguageStore& language,
                QWidget* parent = nullptr);
    void refresh();

    // The error banner while an error is shown, else none.
    CueOperationErrorView* errorBanner() const { return m_error; }
    // The Review menu: one item per overdue note, in the order of the cues.
    QMenu* reviewMenu() const { return m_reviewMenu; }

private:
    void refreshError();
    // Dismissing the error forgets the failed save too, so Retry is no longer offered; nothing
    // happens while a save runs.
    void dismissError();

    CueWindowModel m_model;
    DashboardRouter& m_router;
    LanguageStore& m_language;
    QVBoxLayout* m_column;
    QPointer<CueOperationErrorView> m_error;
    std::optional<LocalizedMessage> m_errorShown; // the banner reads it in every language
    bool m_errorRetries = false;
    QWidget* m_overdue;
    QLabel* m_overdueText;
    QPushButton* m_review;
    QMenu* m_reviewMenu;
    PinwellButton* m_dismiss;
};

} // namespace pinwell
