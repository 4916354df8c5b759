#include "Platform/x11/X11Connection.h"

#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QSocketNotifier>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstring>
#include <poll.h>
#include <xcb/xcbext.h>

namespace pinwell::platform {

namespace {

constexpr qint64 pollSliceMilliseconds = 5;

} // namespace

void* waitForXcbReply(xcb_connection_t* connection, unsigned int sequence,
                      const QDeadlineTimer& deadline)
{
    xcb_flush(connection);
    for (;;) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(connection, sequence, &reply, &error)) {
            std::free(error);
            return reply;
        }
        if (xcb_connection_has_error(connection))
            return nullptr;
        const qint64 remaining = deadline.remainingTime();
        if (remaining == 0) {
            xcb_discard_reply(connection, sequence);
            return nullptr;
        }
        // In short slices: on Qt's own connection its reader thread may take the reply off the
        // socket, and this poll would not wake for it.
        pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&fd, 1, int(std::clamp<qint64>(remaining, 1, pollSliceMilliseconds)));
    }
}

const xcb_screen_t* x11Screen(xcb_connection_t* connection, int screenNumber)
{
    if (!connection || xcb_connection_has_error(connection))
        return nullptr;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    return screens.rem > 0 ? screens.data : nullptr;
}

xcb_window_t x11RootWindow(xcb_connection_t* connection, int screenNumber)
{
    const xcb_screen_t* screen = x11Screen(connection, screenNumber);
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

QList<xcb_atom_t> internX11Atoms(xcb_connection_t* connection, const QList<const char*>& names,
                                 const QDeadlineTimer& deadline)
{
    QList<xcb_atom_t> atoms(names.size(), XCB_ATOM_NONE);
    if (!connection)
        return atoms;
    QList<xcb_intern_atom_cookie_t> cookies;
    for (const char* name : names)
        cookies.append(xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name));
    for (qsizetype i = 0; i < cookies.size(); ++i) {
        if (auto reply =
                xcbReply<xcb_intern_atom_reply_t>(connection, cookies[i].sequence, deadline))
            atoms[i] = reply->atom;
    }
    return atoms;
}

xcb_atom_t internX11Atom(xcb_connection_t* connection, const char* name)
{
    return internX11Atoms(connection, {name}).constFirst();
}

void sendX11RootMessage(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                        std::array<quint32, 3> data)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    for (size_t i = 0; i < data.size(); ++i)
        event.data.data32[i] = data[i];
    xcb_send_event(connection, 0, x11RootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

xcb_connection_t* applicationX11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t applicationX11Atom(const char* name)
{
    static QHash<QByteArray, xcb_atom_t> cache;
    xcb_connection_t* connection = applicationX11Connection();
    if (!connection)
        return XCB_ATOM_NONE;
    const QByteArray key(name);
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    const xcb_atom_t atom = internX11Atom(connection, name);
    if (atom != XCB_ATOM_NONE)
        cache.insert(key, atom);
    return atom;
}

X11Connection::X11Connection(const QByteArray& name)
{
    const QByteArray display = name.isEmpty() ? qgetenv("DISPLAY") : name;
    if (display.isEmpty())
        return;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display.constData(), &screenNumber);
    const xcb_screen_t* screen = x11Screen(connection, screenNumber);
    if (!screen) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    m_screen = screen;
}

X11Connection::~X11Connection()
{
    close();
}

void X11Connection::watchEvents(EventHandler handle, std::function<void()> lost)
{
    m_handle = std::move(handle);
    m_lost = std::move(lost);
    if (!m_connection || m_notifier)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_connection),
                                                   QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { drain(); });
    scheduleDrain();
}

void* X11Connection::waitForReply(unsigned int sequence, const QDeadlineTimer& deadline)
{
    if (!m_connection)
        return nullptr;
    void* reply = waitForXcbReply(m_connection, sequence, deadline);
    if (m_notifier)
        scheduleDrain(); // the socket was read while waiting: the notifier may not fire again
    return reply;
}

void X11Connection::sync()
{
    if (m_connection)
        std::free(waitForReply(xcb_get_input_focus(m_connection).sequence,
                               QDeadlineTimer(x11RoundTripLimit)));
}

void X11Connection::close()
{
    m_notifier.reset();
    if (m_connection)
        xcb_disconnect(m_connection);
    m_connection = nullptr;
    m_screen = nullptr;
}

void X11Connection::scheduleDrain()
{
    if (m_drainScheduled)
        return;
    m_drainScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_drainScheduled = false;
            drain();
        },
        Qt::QueuedConnection);
}

void X11Connection::drain()
{
    if (!m_connection)
        return;
    const QPointer<QObject> alive(this);
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        const XcbReply<xcb_generic_event_t> owned(event);
        if (m_handle)
            m_handle(*event);
        if (!alive || !m_connection)
            return; // a handler deleted the owner, or closed the connection
    }
    if (xcb_connection_has_error(m_connection)) {
        close();
        if (m_lost)
            m_lost();
    }
}

} // namespace pinwell::platform
