/*
 * Resolves a stored id against the cue operations on every call, so an answer reflects their state
 * at that moment. The same operations receive the step commands, and their change signals tell a
 * view when to ask again.
 */
#include "Pinwell/details/FollowedCue.h"

#include "Pinwell/details/ChecklistStepList.h"
#include "Pinwell/details/CueLookup.h"
#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/notch-model/CueWindowModel.h"
#include "Pinwell/notch-model/LinkPreviews.h"

namespace pinwell {

std::optional<Continuation> FollowedCue::cue() const
{
    return cueWithID(m_cues->continuations(), m_id);
}

std::optional<Continuation> FollowedCue::deletedCue() const
{
    for (const RecentlyDeletedCue& entry : m_cues->recentlyDeletedCues())
        if (entry.cue.id == m_id)
            return entry.cue;
    return std::nullopt;
}

bool FollowedCue::isBusy() const
{
    return m_cues->busyContinuationIDs().contains(m_id);
}

void FollowedCue::bindSteps(ChecklistStepList& steps) const
{
    // The handlers capture the operations pointer and a copy of the id, not this object. They stay
    // on that cue after setID, so steps must be bound again when the id changes.
    CueOperations* cues = m_cues;
    const QUuid cueID = m_id;
    steps.onToggle = [cues, cueID](const QUuid& itemID) {
        cues->toggleChecklistItem(cueID, itemID);
    };
    steps.onToggleSkipped = [cues, cueID](const QUuid& itemID) {
        cues->toggleChecklistItemSkipped(cueID, itemID);
    };
}

void FollowedCue::onChange(const CueWindowModel& model, QObject* receiver,
                           const std::function<void()>& changed)
{
    CueOperations& cues = model.cues();
    for (auto signal :
         {&CueOperations::continuationsChanged, &CueOperations::busyContinuationIDsChanged,
          &CueOperations::operationErrorChanged})
        QObject::connect(&cues, signal, receiver, changed);
    // With the receiver as context, these connections end when it is destroyed.
    QObject::connect(&model.previews(), &LinkPreviews::linkPreviewsChanged, receiver, changed);
}

} // namespace pinwell
