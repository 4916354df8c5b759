/*
 * Sends window requests over the application's X connection and interprets raw X events. Commands
 * to the server do nothing without a connection and flush after sending; queries wait for a reply
 * and give an empty result when none comes. No state is kept here, so callers hold on to frames
 * and focus owners themselves: the focus owner is read first and handed back later to restore it.
 * The event tests check an event's type before they read the fields that belong to that type.
 */
#include "X11Window.h"

#include "Platform/x11/X11Connection.h"

#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <xcb/shape.h>
#include <xcb/xinput.h>

namespace eavesly::detail {

using pinwell::platform::applicationX11Atom;
using pinwell::platform::applicationX11Connection;
using pinwell::platform::sendX11RootMessage;
using pinwell::platform::x11RootWindow;
using pinwell::platform::xcbReply;

namespace {

constexpr uint32_t allDesktops = 0xFFFFFFFF;

// A window named by a property of the root window; none when the property is not set.
std::optional<xcb_window_t> rootWindowProperty(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_get_property(connection, 0, x11RootWindow(connection),
                                         applicationX11Atom(name), XCB_ATOM_WINDOW, 0, 1);
    const auto reply = xcbReply<xcb_get_property_reply_t>(connection, cookie.sequence);
    // An unset property still gets a reply, with a value of length 0, so the length is what tells
    // a window id from nothing.
    if (!reply || xcb_get_property_value_length(reply.get()) != 4)
        return std::nullopt;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// Judged by the EWMH check property on the root, so a manager that does not set it counts as none.
bool windowManagerRuns(xcb_connection_t* connection)
{
    return windowManagerCheckWindow(connection) != XCB_WINDOW_NONE;
}

// Runs `request` at once, on a usable connection and window, then flushes: xcb buffers requests,
// and without the flush they could wait until something else is sent. Errors are not checked here.
template <typename F> void withConnection(xcb_window_t window, F&& request)
{
    auto* connection = applicationX11Connection();
    if (!connection || window == XCB_WINDOW_NONE)
        return;
    request(connection);
    xcb_flush(connection);
}

xcb_window_t activeWindow(xcb_connection_t* connection)
{
    return rootWindowProperty(connection, "_NET_ACTIVE_WINDOW").value_or(XCB_WINDOW_NONE);
}

// The result need not be a window: 0 means no focus and 1 (PointerRoot) means the focus follows
// the pointer.
xcb_window_t serverFocus(xcb_connection_t* connection)
{
    const auto reply =
        xcbReply<xcb_get_input_focus_reply_t>(connection, xcb_get_input_focus(connection).sequence);
    return reply ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
}

} // namespace

xcb_window_t windowManagerCheckWindow(xcb_connection_t* connection)
{
    return rootWindowProperty(connection, "_NET_SUPPORTING_WM_CHECK").value_or(XCB_WINDOW_NONE);
}

bool windowManagerRuns()
{
    auto* connection = applicationX11Connection();
    return connection && windowManagerRuns(connection);
}

// Unmaps first and then sends the notice, the order ICCCM describes for going to the Withdrawn
// state. unmapWindow sends the plain unmap alone.
void withdrawWindow(xcb_window_t window)
{
    withConnection(window, [window](xcb_connection_t* connection) {
        xcb_unmap_window(connection, window);
        // The synthetic notice ICCCM asks for: a manager that does not watch the window's parent
        // learns of the withdrawal from it.
        xcb_unmap_notify_event_t notice{};
        notice.response_type = XCB_UNMAP_NOTIFY;
        notice.event = x11RootWindow(connection);
        notice.window = window;
        // These two masks deliver the notice to clients watching the root's children, the window
        // manager among them.
        xcb_send_event(connection, 0, notice.event,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&notice));
    });
}

// Leaves a mark on the QWindow as a dynamic property; this call itself sends nothing to the X
// server.
void setMapsItself(QWindow* window, bool mapsItself)
{
    if (window)
        window->setProperty(pinwell::platform::x11MapsItselfProperty, mapsItself);
}

// The server looks at this flag when a map or configure request arrives, so setting it does not by
// itself take a mapped window away from its manager.
void setOverrideRedirect(xcb_window_t window, bool bypass)
{
    withConnection(window, [window, bypass](xcb_connection_t* connection) {
        const uint32_t value = bypass ? 1 : 0;
        xcb_change_window_attributes(connection, window, XCB_CW_OVERRIDE_REDIRECT, &value);
    });
}

void mapWindow(xcb_window_t window)
{
    withConnection(window, [window](xcb_connection_t* c) { xcb_map_window(c, window); });
}

void unmapWindow(xcb_window_t window)
{
    withConnection(window, [window](xcb_connection_t* c) { xcb_unmap_window(c, window); });
}

// For a managed window the server redirects this request to the window manager, which decides
// whether to follow it.
void raiseWindow(xcb_window_t window)
{
    withConnection(window, [window](xcb_connection_t* connection) {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    });
}

// Sets the focus on the server directly, without asking the window manager. The window must be
// viewable, or the server refuses with an error. If it later stops being viewable, the focus
// reverts to PointerRoot.
void giveInputFocus(xcb_window_t window)
{
    withConnection(window, [window](xcb_connection_t* connection) {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    });
}

void forbidManagerActions(xcb_window_t window)
{
    withConnection(window, [window](xcb_connection_t* connection) {
        // Bits of the first hint field saying that the next two, functions and decorations, are to
        // be obeyed. The property becomes {3, 0, 0, 0, 0}: both fields count and both are empty,
        // so no action and no decoration is asked for.
        constexpr uint32_t functionsAndDecorations = 0x1 | 0x2;
        const uint32_t hints[5] = {functionsAndDecorations, 0, 0, 0, 0};
        const xcb_atom_t motif = applicationX11Atom("_MOTIF_WM_HINTS");
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, motif, motif, 32, 5, hints);
    });
}

// Reads the protocol list, filters it and writes it back, so the other protocols stay in their
// order. Without the entry, a manager that follows ICCCM does not send the window WM_TAKE_FOCUS
// messages.
void dropTakeFocusProtocol(xcb_window_t window)
{
    auto* connection = applicationX11Connection();
    if (!connection || window == XCB_WINDOW_NONE)
        return;
    const xcb_atom_t protocols = applicationX11Atom("WM_PROTOCOLS");
    const xcb_atom_t takeFocus = applicationX11Atom("WM_TAKE_FOCUS");
    const auto reply = xcbReply<xcb_get_property_reply_t>(
        connection,
        xcb_get_property(connection, 0, window, protocols, XCB_ATOM_ATOM, 0, 32).sequence);
    // A window without the property gives format 0, and there is nothing to remove.
    if (!reply || reply->format != 32)
        return;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    std::vector<xcb_atom_t> kept;
    for (int i = 0; i < count; ++i)
        if (atoms[i] != takeFocus)
            kept.push_back(atoms[i]);
    // Nothing was dropped, so the property is left alone and no needless change notice goes out.
    // With three atoms of which one is WM_TAKE_FOCUS, 2 differs from 3 and the list is rewritten.
    if (int(kept.size()) == count)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32,
                        uint32_t(kept.size()), kept.data());
    xcb_flush(connection);
}

// The geometry reply places a window relative to its parent, which may be a manager's frame, so
// only the size is taken from it and the origin is translated to the root. A client at (4, 24) in
// a borderless frame at (100, 50) gives (104, 74). Empty when either reply fails, as when the
// window is gone.
std::optional<QRect> rootGeometry(xcb_window_t window)
{
    auto* connection = applicationX11Connection();
    if (!connection || window == XCB_WINDOW_NONE)
        return std::nullopt;
    const auto size = xcbReply<xcb_get_geometry_reply_t>(
        connection, xcb_get_geometry(connection, window).sequence);
    if (!size)
        return std::nullopt;
    const auto position = xcbReply<xcb_translate_coordinates_reply_t>(
        connection, xcb_translate_coordinates(connection, window, size->root, 0, 0).sequence);
    if (!position)
        return std::nullopt;
    return QRect(position->dst_x, position->dst_y, size->width, size->height);
}

void placeWindow(xcb_window_t window, const QRect& geometry)
{
    withConnection(window, [window, geometry](xcb_connection_t* connection) {
        // Negative positions survive the cast: -10 becomes 0xFFFFFFF6, whose low 16 bits the
        // server reads as -10. Width and height must be at least 1, since X refuses a zero size.
        const uint32_t values[] = {uint32_t(geometry.x()), uint32_t(geometry.y()),
                                   uint32_t(geometry.width()), uint32_t(geometry.height())};
        xcb_configure_window(connection, window,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             values);
    });
}

// Writes the state properties directly, which EWMH provides for before a window is mapped; for a
// mapped window, state changes are asked of the manager by a root message. The replace mode
// discards any states set earlier.
void markAsIsland(xcb_window_t window)
{
    auto* connection = applicationX11Connection();
    if (!connection || window == XCB_WINDOW_NONE)
        return;
    const xcb_atom_t states[] = {applicationX11Atom("_NET_WM_STATE_ABOVE"),
                                 applicationX11Atom("_NET_WM_STATE_STICKY"),
                                 applicationX11Atom("_NET_WM_STATE_SKIP_TASKBAR"),
                                 applicationX11Atom("_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        applicationX11Atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 4, states);
    // Needed beside the sticky state: in EWMH, sticky holds a window in place while a large
    // desktop scrolls, and this value puts it on all desktops.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        applicationX11Atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    // Compositors of the compton family cast no shadow of their own under a window that says so.
    const uint32_t noShadow = 0;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        applicationX11Atom("_COMPTON_SHADOW"), XCB_ATOM_CARDINAL, 32, 1, &noShadow);
    xcb_flush(connection);
}

void declareOpaque(xcb_window_t window)
{
    withConnection(window, [window](xcb_connection_t* connection) {
        // The property scales the whole window from 0 (invisible) to this maximum (unchanged);
        // transparent pixels the window draws itself stay transparent.
        const uint32_t opaque = 0xFFFFFFFF;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                            applicationX11Atom("_NET_WM_WINDOW_OPACITY"), XCB_ATOM_CARDINAL, 32, 1,
                            &opaque);
    });
}

void nudgeHeight(xcb_window_t window, int height)
{
    withConnection(window, [window, height](xcb_connection_t* connection) {
        // Two real size changes, ending at the wanted height: 40 sends 39, then 40. A height of 1
        // sends 1 twice and changes nothing. The order matters, as the last request decides the
        // size that stays.
        for (const uint32_t rows : {uint32_t(std::max(height - 1, 1)), uint32_t(height)})
            xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_HEIGHT, &rows);
    });
}

// Sends an artificial Expose to the root that `window` is on, asking clients that listen for
// exposure there to paint `area` again. The window serves just to find that root; `area` is in
// root coordinates.
void redrawRootArea(xcb_window_t window, const QRect& area)
{
    withConnection(window, [window, area](xcb_connection_t* connection) {
        const auto geometry = xcbReply<xcb_get_geometry_reply_t>(
            connection, xcb_get_geometry(connection, window).sequence);
        // The event's fields are unsigned 16-bit, so parts left of or above the root are cut off
        // first: x = -20 with width 100 becomes x = 0 with width 80. A failed geometry reply gives
        // an empty area, and the return below then keeps `geometry` from being dereferenced.
        const QRect onRoot = geometry ? area.intersected(QRect(0, 0, 32767, 32767)) : QRect();
        if (onRoot.isEmpty())
            return;
        xcb_expose_event_t expose{};
        expose.response_type = XCB_EXPOSE;
        expose.window = geometry->root;
        expose.x = uint16_t(onRoot.x());
        expose.y = uint16_t(onRoot.y());
        expose.width = uint16_t(onRoot.width());
        expose.height = uint16_t(onRoot.height());
        xcb_send_event(connection, 0, geometry->root, XCB_EVENT_MASK_EXPOSURE,
                       reinterpret_cast<const char*>(&expose));
    });
}

namespace {

// Replaces the window's whole region of this kind. Empty rectangles are skipped, and a list with
// none left sets an empty region, which is not the same as having no shape: an empty input region
// takes no pointer input, and an empty bounding region shows nothing.
void setShape(xcb_window_t window, xcb_shape_kind_t kind, const std::vector<QRect>& rectangles)
{
    auto* connection = applicationX11Connection();
    if (!connection || window == XCB_WINDOW_NONE)
        return;
    std::vector<xcb_rectangle_t> rects;
    for (const auto& r : rectangles)
        if (r.width() > 0 && r.height() > 0)
            rects.push_back(
                {int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
    // Unsorted promises the server nothing about order or overlap, so callers may pass rectangles
    // as they come.
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, window, 0,
                         0, uint32_t(rects.size()), rects.data());
    xcb_flush(connection);
}

} // namespace

// Rectangles are relative to the window's origin. Outside them, pointer events go to whatever lies
// below.
void setInputRegion(xcb_window_t window, const std::vector<QRect>& rectangles)
{
    setShape(window, XCB_SHAPE_SK_INPUT, rectangles);
}

// Climbs from the window to the ancestor whose parent is the root. For a client in a container in
// a frame, `top` goes client, container, frame and stops there. Each step waits for a reply; a
// failed one gives no frame.
std::optional<ManagerFrame> managerFrameOf(xcb_window_t window)
{
    auto* connection = applicationX11Connection();
    if (!connection || window == XCB_WINDOW_NONE)
        return std::nullopt;
    xcb_window_t top = window;
    // Frames nest a few windows deep at most (IceWM: frame, container, client).
    for (int depth = 0; depth < 8; ++depth) {
        const auto tree =
            xcbReply<xcb_query_tree_reply_t>(connection, xcb_query_tree(connection, top).sequence);
        if (!tree)
            return std::nullopt;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            break;
        top = tree->parent;
    }
    // The window sits directly on the root, so no manager has put a frame around it.
    if (top == window)
        return std::nullopt;
    // Where the window's origin lies inside the frame, which setFrameInputRegion adds to its
    // rectangles.
    const auto position = xcbReply<xcb_translate_coordinates_reply_t>(
        connection, xcb_translate_coordinates(connection, window, top, 0, 0).sequence);
    if (!position)
        return std::nullopt;
    return ManagerFrame{top, QPoint(position->dst_x, position->dst_y)};
}

// The frame is a window of its own and would still catch clicks that the client's input region
// lets through, so it needs the same region. With an offset of (4, 24), a rectangle at (0, 0)
// moves to (4, 24).
void setFrameInputRegion(const ManagerFrame& frame, const std::vector<QRect>& rectangles)
{
    std::vector<QRect> moved;
    for (const QRect& r : rectangles)
        moved.push_back(r.translated(frame.offset));
    // The frame may be gone already (the window manager ended); that error is dropped by xcb.
    setShape(frame.window, XCB_SHAPE_SK_INPUT, moved);
}

// No value and an empty list differ: no value removes the shape and restores the full rectangle,
// while an empty list leaves nothing visible.
void setBoundingRegion(xcb_window_t window, const std::optional<std::vector<QRect>>& rectangles)
{
    if (rectangles) {
        setShape(window, XCB_SHAPE_SK_BOUNDING, *rectangles);
        return;
    }
    auto* connection = applicationX11Connection();
    if (!connection || window == XCB_WINDOW_NONE)
        return;
    // Masking with no pixmap gives the window its plain rectangle back.
    xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, window, 0, 0,
                   XCB_PIXMAP_NONE);
    xcb_flush(connection);
}

// With a manager running, its active window is used, since the server's focus may be on a child or
// helper window that an activation request could not name. The result may be 0, or 1 when read
// from the server; restoreFocus accepts both.
xcb_window_t currentFocusOwner()
{
    auto* connection = applicationX11Connection();
    if (!connection)
        return XCB_WINDOW_NONE;
    if (windowManagerRuns(connection))
        return activeWindow(connection);
    return serverFocus(connection);
}

void restoreFocus(xcb_window_t window, bool throughWindowManager)
{
    auto* connection = applicationX11Connection();
    if (!connection)
        return;
    if (throughWindowManager && windowManagerRuns(connection) && window != XCB_WINDOW_NONE) {
        // A pager's request (source 2): window managers honour it without focus-stealing checks.
        sendX11RootMessage(connection, window, applicationX11Atom("_NET_ACTIVE_WINDOW"),
                           {2, XCB_CURRENT_TIME, 0});
    } else {
        // Turns None (0) and PointerRoot (1) alike into PointerRoot, because with the focus on
        // None the server discards key presses. Any higher value is a window id and passes
        // unchanged.
        const xcb_window_t target = window <= XCB_INPUT_FOCUS_POINTER_ROOT
                                        ? xcb_window_t(XCB_INPUT_FOCUS_POINTER_ROOT)
                                        : window;
        // The window may be gone by now; that error is expected and dropped here.
        auto cookie = xcb_set_input_focus_checked(connection, XCB_INPUT_FOCUS_POINTER_ROOT, target,
                                                  XCB_CURRENT_TIME);
        // Waits for the outcome, so an error comes back here and not through the event queue. The
        // caller owns the returned error; it is null on success, which free accepts.
        std::free(xcb_request_check(connection, cookie));
    }
    xcb_flush(connection);
}

bool isReparentNotify(const void* event, xcb_window_t window)
{
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    // The top bit marks events sent by a client, so it is masked off and both kinds match. The
    // type is tested first because the cast after it is valid for that type alone.
    return (generic->response_type & ~0x80) == XCB_REPARENT_NOTIFY &&
           static_cast<const xcb_reparent_notify_event_t*>(event)->window == window;
}

// A window back on the root has lost its manager's frame, as when the manager releases it or ends.
// A move into a frame has another parent and gives false.
bool isReparentedToRoot(const void* event, xcb_window_t window)
{
    auto* connection = applicationX11Connection();
    return connection && isReparentNotify(event, window) &&
           static_cast<const xcb_reparent_notify_event_t*>(event)->parent ==
               x11RootWindow(connection);
}

bool isFocusIn(const void* event, xcb_window_t window)
{
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    if ((generic->response_type & ~0x80) != XCB_FOCUS_IN)
        return false;
    const auto* focus = static_cast<const xcb_focus_in_event_t*>(event);
    // Leaves out Inferior, where the focus came up from the window's own child, and the pointer
    // details, where the window merely lies under the pointer.
    const bool fromElsewhere = focus->detail == XCB_NOTIFY_DETAIL_ANCESTOR ||
                               focus->detail == XCB_NOTIFY_DETAIL_VIRTUAL ||
                               focus->detail == XCB_NOTIFY_DETAIL_NONLINEAR ||
                               focus->detail == XCB_NOTIFY_DETAIL_NONLINEAR_VIRTUAL;
    // The Grab and Ungrab modes report a keyboard grab starting or ending, not a focus change. A
    // popup that ends its grab therefore does not count.
    const bool real =
        focus->mode == XCB_NOTIFY_MODE_NORMAL || focus->mode == XCB_NOTIFY_MODE_WHILE_GRABBED;
    return focus->event == window && fromElsewhere && real;
}

std::optional<QSize> configuredSize(const void* event, xcb_window_t window)
{
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    if ((generic->response_type & ~0x80) != XCB_CONFIGURE_NOTIFY)
        return std::nullopt;
    const auto* configure = static_cast<const xcb_configure_notify_event_t*>(event);
    if (configure->window != window)
        return std::nullopt;
    // The position is left out because its origin varies: relative to the parent in the server's
    // own events, to the root in those a manager sends.
    return QSize(configure->width, configure->height);
}

bool isMapNotify(const void* event, xcb_window_t window)
{
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    return (generic->response_type & ~0x80) == XCB_MAP_NOTIFY &&
           static_cast<const xcb_map_notify_event_t*>(event)->window == window;
}

// Matches notices sent by clients as well as the server's own; isSentByClient tells them apart.
bool isUnmapNotify(const void* event, xcb_window_t window)
{
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    return (generic->response_type & ~0x80) == XCB_UNMAP_NOTIFY &&
           static_cast<const xcb_unmap_notify_event_t*>(event)->window == window;
}

bool isExpose(const void* event, xcb_window_t window)
{
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    return (generic->response_type & ~0x80) == XCB_EXPOSE &&
           static_cast<const xcb_expose_event_t*>(event)->window == window;
}

// The server sets this bit on events that come from a SendEvent request, whichever client made it.
bool isSentByClient(const void* event)
{
    return (static_cast<const xcb_generic_event_t*>(event)->response_type & 0x80) != 0;
}

// A press can arrive as a core event or as an XInput2 one, depending on what was selected, so both
// forms are tested. The button number is not looked at, and raw presses do not match.
bool isButtonPress(const void* event)
{
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    const uint8_t type = generic->response_type & ~0x80;
    if (type == XCB_BUTTON_PRESS)
        return true;
    if (type != XCB_GE_GENERIC)
        return false;
    const auto* ge = static_cast<const xcb_ge_generic_event_t*>(event);
    auto* connection = applicationX11Connection();
    const auto* input = connection ? xcb_get_extension_data(connection, &xcb_input_id) : nullptr;
    // Event numbers repeat between extensions, so the opcode must match before event_type means
    // anything. The server assigns that opcode at run time, hence the lookup.
    return input && input->present && ge->extension == input->major_opcode &&
           ge->event_type == XCB_INPUT_BUTTON_PRESS;
}

bool hasInputFocus(xcb_window_t window)
{
    auto* connection = applicationX11Connection();
    if (!connection || window == XCB_WINDOW_NONE)
        return false;
    xcb_window_t focus = serverFocus(connection);
    // Walk up from the focus window: Qt may focus a child of the top-level window.
    for (int depth = 0; depth < 8 && focus != XCB_WINDOW_NONE && focus > 1; ++depth) {
        if (focus == window)
            return true;
        const auto tree = xcbReply<xcb_query_tree_reply_t>(
            connection, xcb_query_tree(connection, focus).sequence);
        // The focus window's top ancestor has been reached without a match, so the focus belongs
        // to another window.
        if (!tree || tree->parent == tree->root)
            return false;
        focus = tree->parent;
    }
    return false;
}

} // namespace eavesly::detail
