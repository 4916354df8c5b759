#pragma once

#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;

namespace pinwell {

class DashboardRouter;
class LanguageStore;
class NotchViewModel;
class PinwellButton;

// The banners at the bottom of the dashboard: the last operation's error (with Retry for a
// failed save) and the overdue reminders still to be caught up (Review one, or Dismiss them all).
class BannerStack : public QWidget {
    Q_OBJECT
public:
    BannerStack(NotchViewModel& model, DashboardRouter& router, LanguageStore& language,
                QWidget* parent = nullptr);
    void refresh();

private:
    NotchViewModel& m_model;
    DashboardRouter& m_router;
    LanguageStore& m_language;
    QWidget* m_error;
    QLabel* m_errorText;
    PinwellButton* m_retry;
    PinwellButton* m_discard;
    QPushButton* m_errorClose;
    QWidget* m_overdue;
    QLabel* m_overdueText;
    QPushButton* m_review;
    QMenu* m_reviewMenu;
    PinwellButton* m_dismiss;
};

} // namespace pinwell
