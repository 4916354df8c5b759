#pragma once

#include "Eavesly/Compositing.h"
#include "Eavesly/FullScreenWindows.h"
#include "Eavesly/PointerEvents.h"
#include "Eavesly/ScreenProvider.h"
#include "Platform/Clock.h"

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
};

} // namespace eavesly
