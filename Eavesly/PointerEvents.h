#pragma once

#include "Eavesly/Geometry.h"

#include <functional>
#include <optional>

namespace eavesly {

// Pointer moves and left-button presses anywhere on the display, in every application.
class PointerEventSource {
public:
    virtual ~PointerEventSource() = default;
    // Calls `onMove` for every move or drag and `onLeftPress` for every left-button press, on
    // the main thread, until the listener is removed. None when the platform offers no such
    // events.
    virtual std::optional<int> addListener(std::function<void()> onMove,
                                           std::function<void()> onLeftPress) = 0;
    virtual void removeListener(int token) = 0;
};

// The pointer's state at the moment of asking.
class PointerState {
public:
    virtual ~PointerState() = default;
    // The pointer location in screen space (origin bottom-left of the main display, y upward).
    virtual Point location() const = 0;
    virtual bool isLeftButtonDown() const = 0;
    // Whether a drag in progress offers file addresses.
    virtual bool dragOffersFileURL() const = 0;
};

} // namespace eavesly
