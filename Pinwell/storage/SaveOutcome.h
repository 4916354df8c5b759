#pragma once

#include "Pinwell/model/Continuation.h"

namespace pinwell {

// What a save did: stored the cue as given, or found the same cue already waiting and stored
// nothing (the payload is then the stored cue).
struct SaveOutcome {
    enum class Kind { inserted, duplicate };

    Kind kind = Kind::inserted;
    Continuation cue;

    static SaveOutcome inserted(Continuation cue) { return {Kind::inserted, std::move(cue)}; }
    static SaveOutcome duplicate(Continuation cue) { return {Kind::duplicate, std::move(cue)}; }
    bool operator==(const SaveOutcome&) const = default;
};

} // namespace pinwell
