#pragma once

#include "Platform/WindowActivation.h"

namespace pinwell::platform {

// Activation on an X11 window manager. Besides Qt's own request, it asks the window manager
// through EWMH as a pager would (_NET_ACTIVE_WINDOW with source indication 2), which window
// managers honour without applying their focus-stealing prevention, and first moves a window left
// on another workspace to the current one (_NET_WM_DESKTOP). A window the window manager has not
// taken yet is asked for again when it is first exposed. Round trips wait at most 250 ms. Without
// an X11 display only Qt's own request is made.
class X11WindowActivation final : public WindowActivation {
public:
    void activate(QWindow* window) override;
};

} // namespace pinwell::platform
