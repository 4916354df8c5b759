#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <xcb/xcb.h>

class QSocketNotifier;

namespace pinwell::platform {

// The X11 pieces every X backend shares (the workspace, hot keys, idle time, window activation
// and the notch surfaces): connecting, finding the root window, interning atoms, following
// events on the main thread and waiting for a reply with a bound, so that a hung X server can
// never freeze the program.

struct XcbFree {
    void operator()(void* p) const { std::free(p); }
};
// A reply or event from xcb, freed with it.
template <typename T> using XcbReply = std::unique_ptr<T, XcbFree>;

// How long one round trip to the X server may take.
inline constexpr std::chrono::milliseconds x11RoundTripLimit{250};

// Waits for the reply to request `sequence`, at most until `deadline`, polling the connection.
// Events read on the way stay queued inside xcb. Answers the reply (the caller frees it), or null
// on an error reply, a broken connection or when the deadline passes (the late reply is then
// discarded).
void* waitForXcbReply(xcb_connection_t* connection, unsigned int sequence,
                      const QDeadlineTimer& deadline);

template <typename T>
XcbReply<T> xcbReply(xcb_connection_t* connection, unsigned int sequence,
                     const QDeadlineTimer& deadline = QDeadlineTimer(x11RoundTripLimit))
{
    return XcbReply<T>(static_cast<T*>(waitForXcbReply(connection, sequence, deadline)));
}

// Screen `screenNumber` of the server, or null when it has no such screen.
const xcb_screen_t* x11Screen(xcb_connection_t* connection, int screenNumber = 0);
// That screen's root window; none when the server has no such screen.
xcb_window_t x11RootWindow(xcb_connection_t* connection, int screenNumber = 0);

// The atoms of `names`, asked in one round trip; XCB_ATOM_NONE for a name left unanswered.
QList<xcb_atom_t>
internX11Atoms(xcb_connection_t* connection, const QList<const char*>& names,
               const QDeadlineTimer& deadline = QDeadlineTimer(x11RoundTripLimit));
xcb_atom_t internX11Atom(xcb_connection_t* connection, const char* name);

// Sends a client message about `window` to the root window of `connection`, as window managers
// expect EWMH requests (_NET_ACTIVE_WINDOW, _NET_WM_DESKTOP).
void sendX11RootMessage(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                        std::array<quint32, 3> data);

// The dynamic property of a QWindow that unmaps and maps itself on purpose (a window leaving the
// window manager for a while): while it is true, nothing else maps the window again.
inline constexpr const char* x11MapsItselfProperty = "pinwellMapsItself";

// The connection the Qt application draws its windows on; null when Qt does not run on X11 (the
// offscreen platform of the unit tests, a pure Wayland session).
xcb_connection_t* applicationX11Connection();
// An atom on that connection, interned once per name; XCB_ATOM_NONE without a connection.
xcb_atom_t applicationX11Atom(const char* name);

// A connection of the program's own to an X display, for a backend that follows events of its
// own (root-window properties, key grabs) apart from Qt's. Main thread only.
class X11Connection final : public QObject {
public:
    using EventHandler = std::function<void(const xcb_generic_event_t& event)>;

    // Connects to `display` (empty: $DISPLAY); `isConnected` says whether it worked.
    explicit X11Connection(const QByteArray& display = {});
    ~X11Connection() override;
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    bool isConnected() const { return m_connection != nullptr; }
    // Null once closed or when the connection failed.
    xcb_connection_t* get() const { return m_connection; }
    // The display's default screen and its root window.
    const xcb_screen_t* screen() const { return m_screen; }
    xcb_window_t root() const { return m_screen ? m_screen->root : xcb_window_t(XCB_WINDOW_NONE); }

    // Hands every event to `handle`, in order, on the main thread, whenever the server sends
    // some. A handler may delete this connection's owner; reading then stops. When the server
    // goes away the connection is closed first, then `lost` is called.
    void watchEvents(EventHandler handle, std::function<void()> lost = {});

    // A bounded wait as above; events read meanwhile reach the handler from the event loop.
    void* waitForReply(unsigned int sequence, const QDeadlineTimer& deadline);
    template <typename T>
    XcbReply<T> reply(unsigned int sequence,
                      const QDeadlineTimer& deadline = QDeadlineTimer(x11RoundTripLimit))
    {
        return XcbReply<T>(static_cast<T*>(waitForReply(sequence, deadline)));
    }

    // Waits until the server has handled every request sent so far.
    void sync();
    // Ends the connection; the server then drops whatever the connection held (key grabs).
    void close();

private:
    void scheduleDrain();
    void drain();

    xcb_connection_t* m_connection = nullptr;
    const xcb_screen_t* m_screen = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    EventHandler m_handle;
    std::function<void()> m_lost;
    bool m_drainScheduled = false;
};

} // namespace pinwell::platform
