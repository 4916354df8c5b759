/*
 * Tracks whether the display has a tray by following the window that owns the tray selection. The
 * constructor subscribes to root-window events and then reads the owner once; after that,
 * announcements and the owner's destruction both lead back to readOwner(), which compares old and
 * new availability. The shared state is m_owner, and isAvailable() is just a test of it.
 */
#include "Platform/linux/X11SystemTrayHost.h"

#include "Platform/x11/X11Connection.h"

namespace pinwell::platform {

namespace {

// The screen number of a display name such as ":1.0" (0 when it names none).
int screenNumber(const QByteArray& display)
{
    // The dot is searched for after the last colon, so dots in a host name do not count: "a.b:1.2"
    // gives 2, and ":1" gives 0.
    const QByteArray name = display.isEmpty() ? qgetenv("DISPLAY") : display;
    const qsizetype colon = name.lastIndexOf(':');
    const qsizetype dot = name.indexOf('.', colon + 1);
    if (colon < 0 || dot < 0)
        return 0;
    bool ok = false;
    const int number = name.mid(dot + 1).toInt(&ok);
    return ok ? number : 0;
}

} // namespace

X11SystemTrayHost::X11SystemTrayHost(const QByteArray& display)
    : m_x11(std::make_unique<X11Connection>(display))
{
    if (!m_x11->isConnected() || !m_x11->root())
        return;
    const QByteArray selection = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber(display));
    const QList<xcb_atom_t> atoms =
        internX11Atoms(m_x11->get(), {selection.constData(), "MANAGER"});
    m_selection = atoms.value(0);
    m_manager = atoms.value(1);
    if (m_selection == XCB_ATOM_NONE)
        return;
    // A new tray host tells the root window's structure listeners.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Selected before the first readOwner(), so a host that arrives in between is announced rather
    // than missed.
    xcb_change_window_attributes(m_x11->get(), m_x11->root(), XCB_CW_EVENT_MASK, &mask);
    m_x11->watchEvents([this](const xcb_generic_event_t& event) { handleEvent(event); },
                       [this] {
                           if (std::exchange(m_owner, XCB_WINDOW_NONE) != XCB_WINDOW_NONE)
                               emit availabilityChanged(false);
                       });
    readOwner();
}

X11SystemTrayHost::~X11SystemTrayHost() = default;

void X11SystemTrayHost::readOwner()
{
    xcb_connection_t* connection = m_x11->get();
    if (!connection)
        return;
    const auto reply = m_x11->reply<xcb_get_selection_owner_reply_t>(
        xcb_get_selection_owner(connection, m_selection).sequence);
    const xcb_window_t owner = reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
    if (owner != XCB_WINDOW_NONE) {
        // Its destruction is the host going away.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, owner, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
    }
    // Only a change of availability is signalled; one owner replacing another just updates
    // m_owner.
    const bool wasAvailable = isAvailable();
    m_owner = owner;
    if (isAvailable() != wasAvailable)
        emit availabilityChanged(isAvailable());
}

void X11SystemTrayHost::handleEvent(const xcb_generic_event_t& event)
{
    // The top bit marks events sent by another client, as MANAGER messages are: 161 & 0x7f is 33,
    // XCB_CLIENT_MESSAGE.
    switch (event.response_type & 0x7f) {
    case XCB_CLIENT_MESSAGE: {
        const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
        if (message.type == m_manager && message.format == 32 &&
            message.data.data32[1] == m_selection)
            readOwner();
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto& destroyed = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
        // Asking again instead of clearing m_owner finds a successor that already holds the
        // selection, and then no signal is sent.
        if (destroyed.window == m_owner && m_owner != XCB_WINDOW_NONE)
            readOwner();
        break;
    }
    default:
        break;
    }
}

} // namespace pinwell::platform
