#include "X11ManagerRoundTrip.h"

#include "Platform/x11/X11Connection.h"

#include <QCoreApplication>
#include <utility>

namespace eavesly::detail {

using pinwell::platform::applicationX11Atom;
using pinwell::platform::applicationX11Connection;
using pinwell::platform::sendX11RootMessage;
using pinwell::platform::x11RootWindow;
using pinwell::platform::xcbReply;

namespace {

xcb_window_t runningManager(xcb_connection_t* connection)
{
    const auto cookie =
        xcb_get_property(connection, 0, x11RootWindow(connection),
                         applicationX11Atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1);
    const auto reply = xcbReply<xcb_get_property_reply_t>(connection, cookie.sequence);
    if (!reply || xcb_get_property_value_length(reply.get()) != 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

} // namespace

X11ManagerRoundTrip::~X11ManagerRoundTrip()
{
    stopFiltering();
    dropWindow();
}

void X11ManagerRoundTrip::dropWindow()
{
    if (auto* connection = applicationX11Connection(); connection && m_window) {
        xcb_destroy_window(connection, m_window);
        xcb_flush(connection);
    }
    m_window = XCB_WINDOW_NONE;
}

bool X11ManagerRoundTrip::start(std::function<void()> answered)
{
    const xcb_window_t manager = ask();
    if (manager == XCB_WINDOW_NONE || manager != m_answeringManager) {
        m_answered = {};
        return false;
    }
    m_answered = std::move(answered);
    return true;
}

xcb_window_t X11ManagerRoundTrip::ask()
{
    auto* connection = applicationX11Connection();
    if (!connection)
        return XCB_WINDOW_NONE;
    const xcb_window_t manager = runningManager(connection);
    if (manager == XCB_WINDOW_NONE)
        return manager;
    // A window for each question: an answer to an earlier one, still on its way, is no answer
    // to this one.
    dropWindow();
    m_window = xcb_generate_id(connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, 0, m_window, x11RootWindow(connection), -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    if (!m_filtering && QCoreApplication::instance()) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filtering = true;
    }
    m_askedManager = manager;
    sendX11RootMessage(connection, m_window, applicationX11Atom("_NET_REQUEST_FRAME_EXTENTS"),
                       {0, 0, 0});
    xcb_flush(connection);
    return manager;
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
    m_answeringManager = m_askedManager;
    stopFiltering();
    dropWindow();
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
