#pragma once

#include "Eavesly/PointerEvents.h"
#include "Eavesly/ScreenProvider.h"
#include "Platform/Clock.h"

namespace eavesly {

// The platform services a presenter uses. Tests pass doubles; hosts use `system()`.
struct NotchEnvironment {
    ScreenProvider* screens = nullptr;
    pinwell::platform::Clock* clock = nullptr;
    PointerEventSource* pointerEvents = nullptr;
    PointerState* pointer = nullptr;

    // The displays Qt reports, the real clock, and the X11 pointer.
    static NotchEnvironment system();
};

} // namespace eavesly
