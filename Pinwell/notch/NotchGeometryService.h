#pragma once

#include "Pinwell/notch/NotchDisplay.h"

namespace pinwell {

// Answers which screen holds a point and what a screen's display key is. Holds no state: the
// screens are passed in, read afresh by the caller.
class NotchGeometryService {
public:
    // The first screen whose frame holds `point` (screen space, y upward; the top edge belongs
    // to the screen, the bottom edge does not), else the primary screen, else the first one;
    // none when there is no screen.
    std::optional<NotchScreen> screenContaining(eavesly::Point point,
                                                const std::vector<NotchScreen>& screens) const;
    // "display-<number>", or "<name>-<x>-<y>" for a screen without a number.
    static QString displayKey(const NotchScreen& screen);
};

} // namespace pinwell
