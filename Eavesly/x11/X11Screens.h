#pragma once

#include <xcb/xcb.h>

class QScreen;

namespace eavesly::detail {

// Separate X screens (":0.0" and ":0.1"): each has its own root window, and windows, pointer
// positions and the monitors Qt reports on it are in that root's own coordinates.

// The number of the X screen that shows `screen`; 0 off X11.
int x11ScreenNumber(const QScreen* screen);
// The number of the X screen whose root window is `root`; -1 when it is none.
int x11ScreenOfRoot(xcb_window_t root);
// How many X screens the application's display has; 1 off X11.
int x11ScreenCount();

} // namespace eavesly::detail
