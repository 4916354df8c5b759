#pragma once

#include "Pinwell/model/ContextMatch.h"
#include "Pinwell/model/Continuation.h"
#include "Pinwell/services/ReminderSnoozeOption.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace pinwell {

class PinwellButton;

// The card of one woken cue: where it is and why it is here, its content, stepping between
// several woken cues, Done and Do Later. It changes nothing itself: every action is a callback.
class ContextReminderView : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        Continuation continuation;
        ContextMatch match;
        int position = 0;
        int count = 1;
        bool isBusy = false;
    };
    struct Actions {
        std::function<void()> onPrevious;
        std::function<void()> onNext;
        std::function<void(QUuid)> onToggleChecklistItem;
        std::function<void()> onDone;
        std::function<void(ReminderSnoozeOption)> onSnooze;
        std::function<void(QDateTime)> onCustomSnooze;
        std::function<void()> onDetails;
        std::function<void()> beginCustomTimeInteraction;
        std::function<void()> endCustomTimeInteraction;
    };

    ContextReminderView(Actions actions, QWidget* parent = nullptr);
    ~ContextReminderView() override;

    // Shows `inputs`; stepping to another cue closes an open custom-time picker.
    void setInputs(const Inputs& inputs);

    // "2 of 5" in the chosen language and its digits.
    static QString counterText(int position, int count);
    // The place label of the header for one woken cue.
    static QString placeLabel(const Continuation& cue, const ContextMatch& match);

    QString statusText() const;
    QString shownCounter() const;
    bool showsCustomTime() const { return m_customTimePopup != nullptr; }
    // "Custom Time…": keeps the pill open while the picker is up.
    void openCustomTime();
    void closeCustomTime();
    void confirmCustomTime(const QDateTime& moment);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    void releaseHold();

    Actions m_actions;
    Inputs m_inputs;
    bool m_hasInputs = false;
    bool m_held = false;
    bool m_destroying = false;
    QDateTime m_customTime;
    QLabel* m_status;
    QLabel* m_counter;
    QPushButton* m_previous;
    QPushButton* m_next;
    QLabel* m_place;
    QLabel* m_summary;
    QLabel* m_detail;
    QVBoxLayout* m_checklist;
    PinwellButton* m_done;
    QPushButton* m_later;
    QPushButton* m_details;
    QWidget* m_customTimePopup = nullptr;
};

} // namespace pinwell
