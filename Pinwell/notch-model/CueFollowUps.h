#pragma once

#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/LinkPreviewSnapshot.h"

#include <QSet>
#include <QUuid>
#include <optional>
#include <qcoro/qcorotask.h>

namespace pinwell {

// What follows in the pill when the cue operations change the saved cues: the woken cues and
// the reminder card, the visits, the reminders, the link previews and the rest state. The pill's
// controller implements it; everything the cue operations ask of the pill is listed here.
class CueFollowUps {
public:
    virtual ~CueFollowUps() = default;

    // The queued work of a cue ended: the pill derives the woken cues and the count again.
    virtual void cueWorkEnded() = 0;
    // The list of cues changed: the next reminder or Later wake is timed again.
    virtual void cueTimesChanged() = 0;
    // A cue was written anew; the reminder card shows the new version when it shows that cue.
    virtual void cueRewritten(const Continuation& cue) = 0;
    // The cue no longer wakes here (done, set aside, deleted).
    virtual void cueLeftWoken(const QUuid& cueID) = 0;
    // The cue counts as present where it is, so it does not wake until the person leaves and
    // comes back.
    virtual void cuePresent(const QUuid& cueID) = 0;
    virtual void forgetVisits(const QSet<QUuid>& cueIDs) = 0;
    // An open note reminder that is already due counts as seen.
    virtual void acknowledgeDueReminder(const Continuation& cue) = 0;
    // The cue's reminder or Later notification is scheduled again.
    virtual QCoro::Task<void> rescheduleCueReminder(Continuation cue) = 0;
    // Every system notification is brought in line with the cues.
    virtual QCoro::Task<void> reconcileReminders() = 0;
    // Whether any open cue remains may have changed (the resting pill shows it).
    virtual void pendingCuesChanged() = 0;
    // The link preview shown for the cue, kept with a deletion so that Undo brings it back.
    virtual std::optional<LinkPreviewSnapshot> linkPreviewOf(const QUuid& cueID) const = 0;
    virtual void linkPreviewRestored(const QUuid& cueID, const LinkPreviewSnapshot& preview) = 0;
    // The cues left the repository: their previews and fetches go.
    virtual void cuesDeleted(const QSet<QUuid>& cueIDs) = 0;
    // Every cue is gone: first the previews, then (once the stored previews are removed) the
    // woken cues, the reminder card, a failed save and what was learnt from past cues.
    virtual void linkPreviewsCleared() = 0;
    virtual void allCueDataDeleted() = 0;
};

} // namespace pinwell
