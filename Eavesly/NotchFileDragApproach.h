#pragma once

#include "Eavesly/Geometry.h"

namespace eavesly {

// The zone in which a file being dragged counts as aimed at the surface.
struct NotchFileDragApproach {
    // `rect` (screen space, y upward) extended `belowBy` points downward; a negative or
    // non-finite distance counts as 0.
    static Rect rect(Rect rect, double belowBy);
};

} // namespace eavesly
