#pragma once

#include "Eavesly/Compositing.h"
#include "Eavesly/FullScreenWindows.h"
#include "Eavesly/PointerEvents.h"
#include "Eavesly/ScreenProvider.h"
#include "Platform/Clock.h"
#include "Platform/KeyboardHold.h"

namespace eavesly {

// The platform services a presenter uses. Tests pass doubles; hosts pass the X11 ones.
struct NotchEnvironment {
    ScreenProvider* screens = nullptr;
    pinwell::platform::Clock* clock = nullptr;
    PointerEventSource* pointerEvents = nullptr;
    PointerState* pointer = nullptr;
    Compositing* compositing = nullptr;
    // None: nothing is ever shown full screen over a surface.
    FullScreenWindows* fullScreenWindows = nullptr;
    // Holds the keys typed while a panel waits for the keyboard; none: they are not held.
    pinwell::platform::KeyboardHold* keyboardHold = nullptr;
};

} // namespace eavesly
