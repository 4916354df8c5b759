#pragma once

#include "Eavesly/PointerEvents.h"

namespace eavesly::detail {

// The pointer as Qt and the X server report it. Without X, no button is down and no drag runs.
class X11PointerState final : public PointerState {
public:
    Point location() const override;
    bool isLeftButtonDown() const override;
    bool dragOffersFileURL() const override;
};

} // namespace eavesly::detail
