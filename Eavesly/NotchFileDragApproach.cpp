#include "NotchFileDragApproach.h"

#include <cmath>

namespace eavesly {

Rect NotchFileDragApproach::rect(Rect r, double d)
{
    if (!std::isfinite(d) || d < 0)
        d = 0;
    return {r.minX(), r.minY() - d, r.width, r.height + d};
}

} // namespace eavesly
