#include "X11ManagerRoundTrip.h"

#include "Platform/x11/X11Connection.h"

#include <QCoreApplication>
#include <algorithm>

namespace eavesly::detail {

using pinwell::platform::applicationX11Atom;
using pinwell::platform::applicationX11Connection;
using pinwell::platform::sendX11RootMessage;
using pinwell::platform::x11RootWindow;
using pinwell::platform::xcbReply;

namespace {

// Whether the running window manager lists the request among those it supports.
bool managerAnswers(xcb_connection_t* connection)
{
    const auto cookie =
        xcb_get_property(connection, 0, x11RootWindow(connection),
                         applicationX11Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096);
    const auto reply = xcbReply<xcb_get_property_reply_t>(connection, cookie.sequence);
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const auto* end = atoms + xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, end, applicationX11Atom("_NET_REQUEST_FRAME_EXTENTS")) != end;
}

} // namespace

X11ManagerRoundTrip::~X11ManagerRoundTrip()
{
    stopFiltering();
    if (auto* connection = applicationX11Connection(); connection && m_window) {
        xcb_destroy_window(connection, m_window);
        xcb_flush(connection);
    }
}

bool X11ManagerRoundTrip::start(std::function<void()> answered)
{
    auto* connection = applicationX11Connection();
    if (!connection || !managerAnswers(connection))
        return false;
    if (!m_window) {
        m_window = xcb_generate_id(connection);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, 0, m_window, x11RootWindow(connection), -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
    }
    m_answered = std::move(answered);
    if (!m_filtering && QCoreApplication::instance()) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filtering = true;
    }
    sendX11RootMessage(connection, m_window, applicationX11Atom("_NET_REQUEST_FRAME_EXTENTS"),
                       {0, 0, 0});
    xcb_flush(connection);
    return true;
}

bool X11ManagerRoundTrip::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    if (notify->window != m_window || notify->atom != applicationX11Atom("_NET_FRAME_EXTENTS"))
        return false;
    stopFiltering();
    if (const auto answered = std::exchange(m_answered, {}))
        answered();
    return true;
}

void X11ManagerRoundTrip::stopFiltering()
{
    if (m_filtering && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    m_filtering = false;
}

} // namespace eavesly::detail
