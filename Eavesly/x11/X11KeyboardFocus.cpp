#include "X11KeyboardFocus.h"

#include "Platform/x11/X11Connection.h"

namespace eavesly::detail {

void takeInputFocus(xcb_window_t window)
{
    auto* connection = pinwell::platform::applicationX11Connection();
    if (!connection || window == XCB_WINDOW_NONE)
        return;
    // The server's current time: the key that asked for the panel went to another connection,
    // so no later event time is known here, and an older one would be refused.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    pinwell::platform::xcbReply<xcb_get_input_focus_reply_t>(
        connection, xcb_get_input_focus(connection).sequence);
}

} // namespace eavesly::detail
