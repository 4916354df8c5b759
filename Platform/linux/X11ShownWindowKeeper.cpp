#include "Platform/linux/X11ShownWindowKeeper.h"

#include "Platform/x11/X11Connection.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <chrono>

namespace pinwell::platform {

namespace {

// Checks after the manager's announcement: at once, then twice more while it may still be
// setting up.
constexpr int checksAfterAnnouncement = 3;
constexpr std::chrono::milliseconds checkInterval{1000};

// Whether the window is one no window manager has taken although it should have: unmapped,
// on the root window rather than in a manager's frame, never given a state by a manager
// (WM_STATE), and not one that window managers leave alone (override-redirect; the tray icon,
// which the tray maps, is one). A window a manager hides (iconified, on another workspace) has
// a state, or a frame.
bool mapWasLost(xcb_connection_t* connection, xcb_window_t window)
{
    const auto attributes = xcbReply<xcb_get_window_attributes_reply_t>(
        connection, xcb_get_window_attributes(connection, window).sequence);
    if (!attributes || attributes->override_redirect ||
        attributes->map_state != XCB_MAP_STATE_UNMAPPED)
        return false;
    const auto tree =
        xcbReply<xcb_query_tree_reply_t>(connection, xcb_query_tree(connection, window).sequence);
    if (!tree || tree->parent != tree->root)
        return false;
    const xcb_atom_t state = applicationX11Atom("WM_STATE");
    if (state == XCB_ATOM_NONE)
        return false;
    const auto reply = xcbReply<xcb_get_property_reply_t>(
        connection,
        xcb_get_property(connection, 0, window, state, XCB_GET_PROPERTY_TYPE_ANY, 0, 1).sequence);
    return reply && reply->type == XCB_ATOM_NONE;
}

} // namespace

X11ShownWindowKeeper::X11ShownWindowKeeper(QObject* parent) : QObject(parent)
{
    m_nextCheck.setSingleShot(true);
    connect(&m_nextCheck, &QTimer::timeout, this, [this] {
        mapLostWindows();
        if (--m_checksLeft > 0)
            m_nextCheck.start(checkInterval);
    });
    if (applicationX11Connection() && QCoreApplication::instance())
        QCoreApplication::instance()->installNativeEventFilter(this);
}

X11ShownWindowKeeper::~X11ShownWindowKeeper()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11ShownWindowKeeper::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    xcb_connection_t* connection = applicationX11Connection();
    if (notify->window == x11RootWindow(connection) &&
        (notify->atom == applicationX11Atom("_NET_SUPPORTING_WM_CHECK") ||
         notify->atom == applicationX11Atom("_NET_WORKAREA")))
        followWindowManager();
    return false;
}

void X11ShownWindowKeeper::followWindowManager()
{
    m_checksLeft = checksAfterAnnouncement;
    // After the event at hand: the manager's other properties may come with it.
    m_nextCheck.start(0);
}

int X11ShownWindowKeeper::mapLostWindows()
{
    xcb_connection_t* connection = applicationX11Connection();
    if (!connection)
        return 0;
    int mapped = 0;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible() || !window->handle() ||
            window->property(x11MapsItselfProperty).toBool())
            continue;
        const auto id = xcb_window_t(window->winId());
        if (!mapWasLost(connection, id))
            continue;
        xcb_map_window(connection, id);
        ++mapped;
    }
    if (mapped > 0)
        xcb_flush(connection);
    return mapped;
}

} // namespace pinwell::platform
