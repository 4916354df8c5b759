#pragma once

#include "Eavesly/NotchEnvironment.h"

#include <memory>

namespace eavesly {

// The platform services of a presenter on an X11 desktop: the displays Qt reports, XInput2 raw
// pointer events (none when Qt does not run on X11), the pointer as the X server reports it, its
// compositing manager (the owner of _NET_WM_CM_S0; without X, always compositing) and the
// windows shown full screen. While it lives, the desktop's reduce-motion setting (through the
// settings portal) is the installed reduceMotionSource.
// Made by the host after the Qt application and kept while any presenter made over it lives.
class X11NotchEnvironment {
public:
    X11NotchEnvironment();
    ~X11NotchEnvironment();
    X11NotchEnvironment(const X11NotchEnvironment&) = delete;
    X11NotchEnvironment& operator=(const X11NotchEnvironment&) = delete;

    ScreenProvider& screens();
    // These services with `clock`, which must outlive the presenters made over them.
    NotchEnvironment environment(pinwell::platform::Clock& clock);

private:
    struct Backends;
    std::unique_ptr<Backends> d;
};

} // namespace eavesly
