#include "X11ManagerRoundTrip.h"

#include "Eavesly/x11/X11Window.h"
#include "Platform/x11/X11Connection.h"

#include <QCoreApplication>
#include <utility>

namespace eavesly::detail {

using pinwell::platform::applicationX11Atom;
using pinwell::platform::applicationX11Connection;
using pinwell::platform::sendX11RootMessage;
using pinwell::platform::x11RootWindow;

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
    const xcb_window_t manager = windowManagerCheckWindow(connection);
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
