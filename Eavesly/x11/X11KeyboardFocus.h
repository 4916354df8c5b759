#pragma once

#include <xcb/xcb.h>

namespace eavesly::detail {

// Gives `window` the X input focus at once, as a window manager would, and waits (briefly) until
// the server has done it. For a panel whose window manager hands it the keyboard late, or not at
// all; the focus reverts to the root window's pointer when the window goes.
void takeInputFocus(xcb_window_t window);

} // namespace eavesly::detail
