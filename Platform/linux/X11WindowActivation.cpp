/*
 * Brings a window to the front by asking twice over: through Qt, then with messages to the root
 * window. activate() makes the request at once; for a window not yet exposed, ActivateWhenExposed
 * can repeat the whole request at the first exposure and then removes itself.
 */
#include "Platform/linux/X11WindowActivation.h"

#include "Platform/x11/X11Connection.h"

#include <QEvent>
#include <QPointer>
#include <QWindow>
#include <optional>
#include <xcb/xcb.h>

namespace pinwell::platform {

namespace {

constexpr quint32 sourcePager = 2;
constexpr quint32 allDesktops = 0xFFFFFFFF;

std::optional<quint32> cardinal(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name)
{
    if (name == XCB_ATOM_NONE)
        return std::nullopt;
    const auto cookie = xcb_get_property(connection, 0, window, name, XCB_ATOM_CARDINAL, 0, 1);
    const auto reply = xcbReply<xcb_get_property_reply_t>(connection, cookie.sequence);
    // A missing property comes back as a reply of format 0, so the format is checked before the
    // value is read; the length is in bytes, and 4 is one value.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const quint32*>(xcb_get_property_value(reply.get()));
}

// A window left on another workspace comes to the one in view rather than taking the person
// there.
void moveToCurrentDesktop(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t current = applicationX11Atom("_NET_CURRENT_DESKTOP");
    const xcb_atom_t windowDesktop = applicationX11Atom("_NET_WM_DESKTOP");
    const auto shown = cardinal(connection, x11RootWindow(connection), current);
    const auto placed = cardinal(connection, window, windowDesktop);
    // With desktop 1 in view, a window on 3 is sent {1, 2, 0}; one on 1, or on all desktops, stays
    // as it is.
    if (!shown || !placed || *placed == allDesktops || *placed == *shown)
        return;
    sendX11RootMessage(connection, window, windowDesktop, {*shown, sourcePager, 0});
}

void requestActivation(QWindow* window)
{
    window->raise();
    window->requestActivate();
    xcb_connection_t* connection = applicationX11Connection();
    if (!connection)
        return;
    const auto id = xcb_window_t(window->winId());
    // Moved first: activating a window that is still elsewhere could switch the view to its
    // desktop.
    moveToCurrentDesktop(connection, id);
    sendX11RootMessage(connection, id, applicationX11Atom("_NET_ACTIVE_WINDOW"),
                       {sourcePager, XCB_CURRENT_TIME, 0});
    xcb_flush(connection);
}

// Asks once more when the window is first exposed: a request made before the window manager has
// taken the window is lost.
class ActivateWhenExposed final : public QObject {
public:
    explicit ActivateWhenExposed(QWindow* window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt also sends Expose when a window stops being visible, hence the isExposed() test.
        if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed()) {
            QWindow* window = m_window;
            // Deletion is deferred because this object is still running its own filter; the filter
            // is removed before asking again, since raising the window may deliver another Expose
            // event.
            deleteLater();
            window->removeEventFilter(this);
            requestActivation(window);
        }
        return false;
    }

private:
    QPointer<QWindow> m_window;
};

} // namespace

void X11WindowActivation::activate(QWindow* window)
{
    if (!window)
        return;
    requestActivation(window);
    if (!window->isExposed() &&
        !window->findChild<ActivateWhenExposed*>(QString(), Qt::FindDirectChildrenOnly))
        new ActivateWhenExposed(window);
}

} // namespace pinwell::platform
