#pragma once

#include "Pinwell/app/NotchPanelControlling.h"

namespace pinwell::platform {
class Clock;
class SystemEvents;
class Workspace;
} // namespace pinwell::platform

namespace pinwell {

// The factory of the pill the program shows: one pill per chosen display, following the
// desktop's screens, wake and application switches, timed by `clock`.
std::unique_ptr<NotchPanelFactory> makePillNotchPanelFactory(platform::Workspace& workspace,
                                                             platform::SystemEvents& systemEvents,
                                                             platform::Clock& clock);

} // namespace pinwell
