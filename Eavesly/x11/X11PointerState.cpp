#include "X11PointerState.h"

#include "Eavesly/ScreenProvider.h"
#include "Eavesly/x11/X11Connection.h"

#include <QCursor>
#include <cstdlib>

namespace eavesly::detail {

namespace {

// A drag source names what it offers in the XdndTypeList property of the window that owns the
// XdndSelection (toolkits set it whenever they offer more than three types, and GTK always).
bool ownerOffers(xcb_connection_t* connection, xcb_window_t owner, xcb_atom_t wanted)
{
    auto cookie =
        xcb_get_property(connection, 0, owner, x11Atom("XdndTypeList"), XCB_ATOM_ATOM, 0, 256);
    auto* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return false;
    bool found = false;
    if (reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count && !found; ++i)
            found = atoms[i] == wanted;
    }
    std::free(reply);
    return found;
}

} // namespace

Point X11PointerState::location() const
{
    return ScreenProvider::system().desktopSpace().fromDesktop(QPointF(QCursor::pos()));
}

bool X11PointerState::isLeftButtonDown() const
{
    auto* connection = x11Connection();
    if (!connection)
        return false;
    auto* reply = xcb_query_pointer_reply(connection,
                                          xcb_query_pointer(connection, x11RootWindow()), nullptr);
    const bool down = reply && (reply->mask & XCB_BUTTON_MASK_1);
    std::free(reply);
    return down;
}

bool X11PointerState::dragOffersFileURL() const
{
    auto* connection = x11Connection();
    if (!connection)
        return false;
    auto* reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, x11Atom("XdndSelection")), nullptr);
    const xcb_window_t owner = reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
    std::free(reply);
    return owner != XCB_WINDOW_NONE && ownerOffers(connection, owner, x11Atom("text/uri-list"));
}

} // namespace eavesly::detail
