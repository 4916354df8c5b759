#pragma once

#include <xcb/xcb.h>

namespace eavesly::detail {

// The X connection of the Qt application, or nullptr when Qt does not run on X11 (for example
// with the offscreen platform of the unit tests).
xcb_connection_t* x11Connection();
xcb_window_t x11RootWindow();
// An interned atom, cached per name; XCB_ATOM_NONE without a connection.
xcb_atom_t x11Atom(const char* name);

} // namespace eavesly::detail
