#pragma once

#include "Pinwell/model/Continuation.h"

#include <QUuid>
#include <functional>
#include <optional>

class QObject;

namespace pinwell {

class ChecklistStepList;
class CueOperations;
class CueWindowModel;

// The one cue a view shows (the details window, the inspector), followed by its id: it is read
// afresh from the cue operations whenever it is asked for, never kept as a copy.
class FollowedCue {
public:
    explicit FollowedCue(CueOperations& cues, const QUuid& id = {}) : m_cues(&cues), m_id(id) {}

    const QUuid& id() const { return m_id; }
    void setID(const QUuid& id) { m_id = id; }

    // The cue among the open cues, or none once it is gone.
    std::optional<Continuation> cue() const;
    // The cue among the recently deleted ones.
    std::optional<Continuation> deletedCue() const;
    // Whether a command on the cue is still at work.
    bool isBusy() const;
    // Ticking or skipping a step in `steps` does so on this cue.
    void bindSteps(ChecklistStepList& steps) const;

    // `changed` runs in `receiver` whenever what a view of one cue shows may have changed: the
    // cues, their busy marks, the operation error or the link previews.
    static void onChange(const CueWindowModel& model, QObject* receiver,
                         const std::function<void()>& changed);

private:
    CueOperations* m_cues;
    QUuid m_id;
};

} // namespace pinwell
