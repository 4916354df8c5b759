#pragma once

#include "Pinwell/model/ContextObservationReliability.h"
#include "Pinwell/model/PinwellContext.h"

namespace pinwell {

// One observation of the place in front, as the context engine publishes it.
struct ContextObservation {
    using Reliability = ContextObservationReliability;

    PinwellContext context;
    Reliability reliability = Reliability::unavailable;
    bool isExcluded = false;
    bool isSelfInteraction = false; // the program's own window is in front
    bool applicationDidChange = false;

    bool operator==(const ContextObservation&) const = default;
};

} // namespace pinwell
