#pragma once

#include "Pinwell/model/Continuation.h"

#include <QList>
#include <QUuid>
#include <optional>

namespace pinwell {

// The cue with `id` in `cues`, read afresh: a view that shows one cue keeps its id, never a copy.
std::optional<Continuation> cueWithID(const QList<Continuation>& cues, const QUuid& id);

} // namespace pinwell
