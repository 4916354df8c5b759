/*
 * Finds a cue by linear search and returns a copy of the first match.
 */
#include "Pinwell/details/CueLookup.h"

namespace pinwell {

std::optional<Continuation> cueWithID(const QList<Continuation>& cues, const QUuid& id)
{
    for (const Continuation& cue : cues)
        if (cue.id == id)
            return cue;
    return std::nullopt;
}

} // namespace pinwell
