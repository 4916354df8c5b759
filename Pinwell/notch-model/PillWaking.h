#pragma once

#include "Pinwell/context/ContextObservation.h"
#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/PinwellContext.h"
#include "Pinwell/notch-model/DelayedAction.h"
#include "Pinwell/storage/CueSavedSound.h"
#include "Platform/Clock.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

namespace pinwell {

class CueOperations;
class CueWaking;
class PanelRequests;
class PillState;
class PinwellPreferences;
class SaveStatus;

// How cues wake in the pill: the place in front followed, the tray count, the woken cues and
// their peek re-derived at every change, the wake of due reminders (held while the session is
// locked), the peek's countdown and its pause under the pointer, the reminder card's actions,
// and the resting title. It changes the pill's shown state; which cues wake is CueWaking's.
// Main thread only.
class PillWaking : public QObject {
    Q_OBJECT

public:
    // Owned by whoever builds the waking and outliving it.
    struct Services {
        PillState& pill;
        CueWaking& waking;
        CueOperations& cues;
        SaveStatus& saving;
        PinwellPreferences& preferences;
        PanelRequests& panel;
        platform::Clock& clock;
        std::function<void(CueSavedSound)> playSound;
        // The language lookup: the English text in the chosen language.
        std::function<QString(const QString&)> localize;
        // Returns the whole pill to rest, the composer's part with it.
        std::function<void()> dismiss;
        // Opens the composer at the place, resuming a kept draft.
        std::function<void(const PinwellContext&)> openComposer;
    };

    static constexpr double cuePeekSeconds = 3.0;

    explicit PillWaking(Services services, QObject* parent = nullptr);
    ~PillWaking() override;

    // ---- The place in front, rest and the locked session (PillWaking.cpp). ----

    // Keeps the observation; a followed place becomes the place in front.
    void observe(const ContextObservation& observation);
    // Stops the peek and puts the pill to sleep; cues that returned meanwhile wake once the
    // current event is done, unless the pill was shown again.
    void rest();
    // While the session is locked, reminders that come due wait; they wake on unlock.
    void setSessionLocked(bool locked);
    bool isSessionLocked() const { return m_sessionLocked; }

    // ---- Refresh for the current place (PillWakingRefresh.cpp). ----

    // Re-derives the tray count, the woken cues and the peek from the cues, the last
    // observation and the preferences; runs the reminder wake first.
    void refreshForCurrentContext();
    void clearWokenPresentation();

    // ---- Wake, woken cues and the reminder card (PillWakingWake.cpp). ----

    bool wake(const Continuation& cue, double peekSeconds);
    bool canWake() const;
    bool wakeDueReminders();
    QList<Continuation> presentedCues() const;
    int presentedCueCount() const;
    int presentedCueIndex() const;
    // Withdraws the cue from the woken cues and moves the reminder card on.
    void forgetPresentedCue(const QUuid& cueID);
    void markReminderDone();
    void toggleReminderChecklistItem(const QUuid& itemID);
    void setReminderCueAside(const QDateTime& until);
    void openFromPeek();

    // ---- Peek timing (PillWakingPeek.cpp). ----

    void startPeek(double seconds);
    void setPeekHovered(bool hovered);
    void expandFromPeek();
    // The countdown stops and the pointer no longer counts as resting on the peek.
    void stopPeekCountdown();
    void showReminder(const Continuation& cue);
    // Expands the pill on the list of recent cues.
    void showHistory();

    // ---- Best match and the resting title (PillWakingTitle.cpp). ----

    std::optional<Continuation> bestCueForCurrentContext() const;
    // Whether there is such a cue, found without scoring every cue where one is found early.
    bool hasCueForCurrentContext() const;
    // English, with the number written in; sleepingTitle is for the views.
    QString sleepingTitle() const;
    // The title in the chosen language: the counted form is looked up as its template and the
    // number filled in afterwards.
    QString localizedSleepingTitle() const;

private:
    // The woken cues still open, where they are in the cue list.
    QList<const Continuation*> presentedCuesInList() const;
    void finishPeek();
    void schedulePeekExpiry();
    // A positive, finite number of seconds.
    static bool isPeekLength(double seconds);
    QString sleepingTitleTemplate(int* count) const;
    void playReturnSound();

    PillState& m_pill;
    CueWaking& m_waking;
    CueOperations& m_cues;
    SaveStatus& m_saving;
    PinwellPreferences& m_preferences;
    PanelRequests& m_panel;
    platform::Clock& m_clock;
    std::function<void(CueSavedSound)> m_playSound;
    std::function<QString(const QString&)> m_localize;
    std::function<void()> m_dismiss;
    std::function<void(const PinwellContext&)> m_openComposer;

    bool m_sessionLocked = false;
    DelayedAction m_peekTask;
    DelayedAction m_restRefreshTask;
    std::optional<QDateTime> m_peekDeadline;
    double m_peekRemaining = cuePeekSeconds;
};

} // namespace pinwell
