#include "X11Window.h"

#include "Eavesly/x11/X11Connection.h"

#include <cstdlib>
#include <xcb/shape.h>

namespace eavesly::detail {

namespace {

constexpr uint32_t allDesktops = 0xFFFFFFFF;

bool windowManagerRuns(xcb_connection_t* connection)
{
    auto cookie = xcb_get_property(connection, 0, x11RootWindow(),
                                   x11Atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1);
    auto* reply = xcb_get_property_reply(connection, cookie, nullptr);
    const bool runs = reply && xcb_get_property_value_length(reply) == 4;
    std::free(reply);
    return runs;
}

xcb_window_t activeWindow(xcb_connection_t* connection)
{
    auto cookie = xcb_get_property(connection, 0, x11RootWindow(), x11Atom("_NET_ACTIVE_WINDOW"),
                                   XCB_ATOM_WINDOW, 0, 1);
    auto* reply = xcb_get_property_reply(connection, cookie, nullptr);
    xcb_window_t window = XCB_WINDOW_NONE;
    if (reply && xcb_get_property_value_length(reply) == 4)
        window = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return window;
}

xcb_window_t serverFocus(xcb_connection_t* connection)
{
    auto* reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const xcb_window_t window = reply ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
    std::free(reply);
    return window;
}

} // namespace

void markAsIsland(xcb_window_t window)
{
    auto* connection = x11Connection();
    if (!connection || window == XCB_WINDOW_NONE)
        return;
    const xcb_atom_t states[] = {x11Atom("_NET_WM_STATE_ABOVE"), x11Atom("_NET_WM_STATE_STICKY"),
                                 x11Atom("_NET_WM_STATE_SKIP_TASKBAR"),
                                 x11Atom("_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, x11Atom("_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, 4, states);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, x11Atom("_NET_WM_DESKTOP"),
                        XCB_ATOM_CARDINAL, 32, 1, &allDesktops);
    xcb_flush(connection);
}

void setInputRegion(xcb_window_t window, const std::vector<QRect>& rectangles)
{
    auto* connection = x11Connection();
    if (!connection || window == XCB_WINDOW_NONE)
        return;
    std::vector<xcb_rectangle_t> rects;
    for (const auto& r : rectangles)
        if (r.width() > 0 && r.height() > 0)
            rects.push_back(
                {int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT,
                         XCB_CLIP_ORDERING_UNSORTED, window, 0, 0, uint32_t(rects.size()),
                         rects.data());
    xcb_flush(connection);
}

xcb_window_t currentFocusOwner()
{
    auto* connection = x11Connection();
    if (!connection)
        return XCB_WINDOW_NONE;
    if (windowManagerRuns(connection))
        return activeWindow(connection);
    return serverFocus(connection);
}

void restoreFocus(xcb_window_t window)
{
    auto* connection = x11Connection();
    if (!connection)
        return;
    if (windowManagerRuns(connection) && window != XCB_WINDOW_NONE) {
        // A pager's request (source 2): window managers honour it without focus-stealing checks.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = x11Atom("_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 2;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection, 0, x11RootWindow(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
    } else {
        const xcb_window_t target = window <= XCB_INPUT_FOCUS_POINTER_ROOT
                                        ? xcb_window_t(XCB_INPUT_FOCUS_POINTER_ROOT)
                                        : window;
        // The window may be gone by now; that error is expected and dropped here.
        auto cookie = xcb_set_input_focus_checked(connection, XCB_INPUT_FOCUS_POINTER_ROOT, target,
                                                  XCB_CURRENT_TIME);
        std::free(xcb_request_check(connection, cookie));
    }
    xcb_flush(connection);
}

bool hasInputFocus(xcb_window_t window)
{
    auto* connection = x11Connection();
    if (!connection || window == XCB_WINDOW_NONE)
        return false;
    xcb_window_t focus = serverFocus(connection);
    // Walk up from the focus window: Qt may focus a child of the top-level window.
    for (int depth = 0; depth < 8 && focus != XCB_WINDOW_NONE && focus > 1; ++depth) {
        if (focus == window)
            return true;
        auto* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, focus), nullptr);
        if (!tree)
            return false;
        const xcb_window_t parent = tree->parent;
        const xcb_window_t root = tree->root;
        std::free(tree);
        if (parent == root)
            return false;
        focus = parent;
    }
    return false;
}

} // namespace eavesly::detail
