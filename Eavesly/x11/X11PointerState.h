#pragma once

#include "Eavesly/PointerEvents.h"
#include "Eavesly/ScreenProvider.h"

namespace eavesly::detail {

// The pointer as Qt and the X server report it. Without X, no button is down and no drag runs.
class X11PointerState final : public PointerState {
public:
    // `screens` places the pointer in screen space; it must outlive this object.
    explicit X11PointerState(const ScreenProvider& screens) : m_screens(screens) {}

    Point location() const override;
    bool isLeftButtonDown() const override;
    bool dragOffersFileURL() const override;

private:
    const ScreenProvider& m_screens;
};

} // namespace eavesly::detail
