#include "X11PointerState.h"

#include "Eavesly/ScreenProvider.h"
#include "Eavesly/x11/X11Screens.h"
#include "Platform/x11/X11Connection.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QtGui/qpa/qplatformscreen.h>
#include <algorithm>

namespace eavesly::detail {

using pinwell::platform::applicationX11Atom;
using pinwell::platform::applicationX11Connection;
using pinwell::platform::x11RootWindow;
using pinwell::platform::xcbReply;

namespace {

// A drag source names what it offers in the XdndTypeList property of the window that owns the
// XdndSelection (toolkits set it whenever they offer more than three types, and GTK always).
bool ownerOffers(xcb_connection_t* connection, xcb_window_t owner, xcb_atom_t wanted)
{
    auto cookie = xcb_get_property(connection, 0, owner, applicationX11Atom("XdndTypeList"),
                                   XCB_ATOM_ATOM, 0, 256);
    const auto reply = xcbReply<xcb_get_property_reply_t>(connection, cookie.sequence);
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, wanted) != atoms + count;
}

} // namespace

Point X11PointerState::location() const
{
    const DesktopSpace space = m_screens.desktopSpace();
    if (space.separateScreens.empty())
        return space.fromDesktop(QPointF(QCursor::pos()));
    // Positions on separate X screens overlap: the root the pointer is on tells which.
    auto* connection = applicationX11Connection();
    const auto reply = xcbReply<xcb_query_pointer_reply_t>(
        connection, xcb_query_pointer(connection, x11RootWindow(connection)).sequence);
    if (!reply)
        return space.fromDesktop(QPointF(QCursor::pos()));
    const int number = std::max(x11ScreenOfRoot(reply->root), 0);
    const QPoint native(reply->root_x, reply->root_y);
    // Root coordinates are device pixels; the desktop's are Qt's, scaled by each monitor's ratio.
    QPointF local = native;
    for (auto* screen : QGuiApplication::screens()) {
        const QRect pixels = screen->handle()->geometry();
        if (x11ScreenNumber(screen) == number && pixels.contains(native)) {
            local = screen->geometry().topLeft() +
                    QPointF(native - pixels.topLeft()) / screen->devicePixelRatio();
            break;
        }
    }
    return space.fromDesktop(local + space.offsetOf(number));
}

bool X11PointerState::isLeftButtonDown() const
{
    auto* connection = applicationX11Connection();
    if (!connection)
        return false;
    const auto reply = xcbReply<xcb_query_pointer_reply_t>(
        connection, xcb_query_pointer(connection, x11RootWindow(connection)).sequence);
    return reply && (reply->mask & XCB_BUTTON_MASK_1);
}

bool X11PointerState::dragOffersFileURL() const
{
    auto* connection = applicationX11Connection();
    if (!connection)
        return false;
    const auto reply = xcbReply<xcb_get_selection_owner_reply_t>(
        connection,
        xcb_get_selection_owner(connection, applicationX11Atom("XdndSelection")).sequence);
    const xcb_window_t owner = reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
    return owner != XCB_WINDOW_NONE &&
           ownerOffers(connection, owner, applicationX11Atom("text/uri-list"));
}

} // namespace eavesly::detail
