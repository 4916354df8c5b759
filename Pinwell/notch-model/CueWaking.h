#pragma once

#include "Pinwell/context/ContextObservation.h"
#include "Pinwell/context/ReturnVisitTracker.h"
#include "Pinwell/model/ContextMatch.h"
#include "Pinwell/model/Continuation.h"
#include "Pinwell/notch-model/DelayedAction.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

namespace pinwell {

class ContinuationRepository;
class CueOperations;
class PinwellNotificationScheduling;

// Which cues wake where and when: the cues that match a place, best first; the visits of the
// places cues were left at, which tell a return from a stay; the note reminders that are due and
// have not peeked yet; the return dates of woken cues, saved together; and the timer that asks
// for a refresh when the next cue comes due. How a wake shows is the pill's. Main thread only.
class CueWaking : public QObject {
    Q_OBJECT

public:
    // Owned by whoever builds the waking and outliving it.
    struct Services {
        CueOperations& cues;
        ContinuationRepository& repository;
        PinwellNotificationScheduling& notificationService;
        platform::Clock& clock;
    };

    static constexpr double shortestWaitSeconds = 0.05;

    explicit CueWaking(Services services, QObject* parent = nullptr);
    ~CueWaking() override;

    // ---- Places and matches. ----

    void observe(const ContextObservation& observation) { m_latestObservation = observation; }
    const std::optional<ContextObservation>& latestObservation() const
    {
        return m_latestObservation;
    }
    // The open cues that match the observed place, best first; notes with a reminder time
    // never match by place. Limited to `only` when given. The cues stay in the cue list: the
    // answer holds until the list next changes.
    QList<const Continuation*> rankedMatches(const ContextObservation& observation,
                                             const QSet<QUuid>* only = nullptr) const;
    // The same, copied.
    QList<Continuation> matchingCues(const ContextObservation& observation,
                                     const QSet<QUuid>* only = nullptr) const;
    static std::optional<std::pair<Continuation, ContextMatch>>
    bestCueMatch(const QList<Continuation>& cues, const PinwellContext& place);
    // The best match among all the cues, with the keys the visits keep.
    std::optional<std::pair<Continuation, ContextMatch>>
    bestCueMatch(const PinwellContext& place) const;

    // ---- Visits. ----

    ReturnVisitTracker& visits() { return m_returnVisits; }
    const ReturnVisitTracker& visits() const { return m_returnVisits; }
    // The visits brought up to the observation, over the cues and the one being saved.
    ReturnVisitTracker::Update updateVisits(const ContextObservation& observation,
                                            const QDateTime& now);
    // The cue counts as present where it is, so it does not wake until the user leaves and
    // comes back.
    void registerPresent(const QUuid& cueID);
    // The cue being saved takes part in the visits until it is among the cues.
    void setSavingVisit(const std::optional<Continuation>& cue) { m_savingVisit = cue; }

    // ---- Reminders that peek. ----

    // Not done, its reminder time reached, not returned to since, and not yet peeked.
    bool isReminderPeekDue(const Continuation& cue, const QDateTime& now) const;
    // Every such reminder, in the order they wake.
    QList<Continuation> dueReminders(const QDateTime& now) const;
    // These reminders peeked (or were seen another way): they do not peek again.
    void markReminderPeeked(const Continuation& cue);
    // Whether the cue's reminder, at its current due moment, peeked or was seen.
    bool hasPeeked(const Continuation& cue) const;
    const QSet<QString>& timedPeekKeys() const { return m_timedPeekKeys; }

    // ---- Return dates and the next wake. ----

    // The return dates of cues woken together, saved in one write on the mutation chain.
    void queueReturnDates(const QList<QUuid>& cueIDs, const QDateTime& returnedAt);
    void queueReturnDates(const QList<Continuation>& cues, const QDateTime& returnedAt);
    // Asks for a refresh when the next cue comes due (a reminder time or the end of a set-aside
    // time), and again after that one.
    void scheduleSnoozeWake();
    // Everything about past cues goes: visits, peeked reminders and the next wake.
    void forgetAll();

signals:
    // A reminder was marked as peeked, or the peeked reminders were forgotten.
    void peekedRemindersChanged();
    // The next cue came due (see scheduleSnoozeWake): the place in front is looked at again.
    void nextCueCameDue();

private:
    static std::optional<std::pair<Continuation, ContextMatch>>
    bestCueMatch(const QList<Continuation>& cues, const PinwellContext& place, MatchableCues& keys);
    QCoro::Task<void> saveReturnDates(QList<QUuid> cueIDs, QDateTime returnedAt);

    CueOperations& m_cues;
    ContinuationRepository& m_repository;
    PinwellNotificationScheduling& m_notificationService;
    platform::Clock& m_clock;
    ReturnVisitTracker m_returnVisits{1.5};
    std::optional<ContextObservation> m_latestObservation;
    std::optional<Continuation> m_savingVisit;
    QSet<QString> m_timedPeekKeys;
    DelayedAction m_snoozeWakeTask;
};

} // namespace pinwell
