#pragma once

#include <QWidget>

namespace pinwell {

class NotchViewModel;
class ContextReminderView;
class ContinuationHistoryView;
class FileAvailabilityChecker;
class WakeIndicatorView;

// The content of the expanded pill: what the view model's state asks for (the wake indicator,
// the woken-cue card, the cue history), turning the card's buttons, Escape and its own
// appearance into operations on the model. `availability` reads the files of the history's file
// cues off the main thread (may be null).
class NotchRootView : public QWidget {
    Q_OBJECT
public:
    explicit NotchRootView(NotchViewModel& model, FileAvailabilityChecker* availability = nullptr,
                           QWidget* parent = nullptr);

    ContextReminderView* card() const { return m_card; }
    ContinuationHistoryView* history() const { return m_history; }
    WakeIndicatorView* wakeIndicator() const { return m_wakeIndicator; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void step(int offset);

    NotchViewModel& m_model;
    ContextReminderView* m_card;
    ContinuationHistoryView* m_history;
    WakeIndicatorView* m_wakeIndicator;
};

} // namespace pinwell
