#include "Platform/linux/X11WindowActivation.h"

#include "Platform/linux/XcbReply.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace pinwell::platform {

namespace {

constexpr int replyMilliseconds = 250;
constexpr quint32 sourcePager = 2;
constexpr quint32 allDesktops = 0xFFFFFFFF;

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(connection, 0, quint16(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        static_cast<xcb_intern_atom_reply_t*>(
            waitForXcbReply(connection, cookie.sequence, QDeadlineTimer(replyMilliseconds))),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::optional<quint32> cardinal(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name)
{
    if (name == XCB_ATOM_NONE)
        return std::nullopt;
    const auto cookie = xcb_get_property(connection, 0, window, name, XCB_ATOM_CARDINAL, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        static_cast<xcb_get_property_reply_t*>(
            waitForXcbReply(connection, cookie.sequence, QDeadlineTimer(replyMilliseconds))),
        &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const quint32*>(xcb_get_property_value(reply.get()));
}

xcb_window_t rootOf(xcb_connection_t* connection)
{
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    return screens.rem > 0 ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

void sendToRoot(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t type,
                std::array<quint32, 3> data)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    for (size_t i = 0; i < data.size(); ++i)
        event.data.data32[i] = data[i];
    xcb_send_event(connection, 0, rootOf(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

// A window left on another workspace comes to the one in view rather than taking the person
// there.
void moveToCurrentDesktop(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t current = atom(connection, "_NET_CURRENT_DESKTOP");
    const xcb_atom_t windowDesktop = atom(connection, "_NET_WM_DESKTOP");
    const auto shown = cardinal(connection, rootOf(connection), current);
    const auto placed = cardinal(connection, window, windowDesktop);
    if (!shown || !placed || *placed == allDesktops || *placed == *shown)
        return;
    sendToRoot(connection, window, windowDesktop, {*shown, sourcePager, 0});
}

void requestActivation(QWindow* window)
{
    window->raise();
    window->requestActivate();
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    const auto id = xcb_window_t(window->winId());
    moveToCurrentDesktop(connection, id);
    sendToRoot(connection, id, atom(connection, "_NET_ACTIVE_WINDOW"),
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
        if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed()) {
            QWindow* window = m_window;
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
