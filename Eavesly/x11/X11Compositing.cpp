#include "X11Compositing.h"

#include "Eavesly/x11/X11Screens.h"
#include "Platform/x11/X11Connection.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <xcb/xfixes.h>

namespace eavesly::detail {

using pinwell::platform::applicationX11Atom;
using pinwell::platform::applicationX11Connection;
using pinwell::platform::x11RootWindow;
using pinwell::platform::xcbReply;

X11Compositing::X11Compositing()
{
    auto* connection = applicationX11Connection();
    if (!connection)
        return;
    for (int n = 0; n < x11ScreenCount(); ++n)
        m_screens.push_back(
            {applicationX11Atom(("_NET_WM_CM_S" + QByteArray::number(n)).constData()), false});
    m_mainScreen =
        std::min(x11ScreenNumber(QGuiApplication::primaryScreen()), int(m_screens.size()) - 1);
    const auto* extension = xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (extension && extension->present) {
        m_firstEvent = extension->first_event;
        // XFixes answers requests only after a client said which version it speaks.
        xcbReply<xcb_xfixes_query_version_reply_t>(
            connection, xcb_xfixes_query_version(connection, 5, 0).sequence);
        for (const Screen& screen : m_screens)
            xcb_xfixes_select_selection_input(
                connection, x11RootWindow(connection), screen.selection,
                XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                    XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                    XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        xcb_flush(connection);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    // Asked after selecting the events, so a compositor that started in between is seen.
    for (Screen& screen : m_screens)
        screen.active = ownerPresent(screen.selection);
}

X11Compositing::~X11Compositing()
{
    if (m_firstEvent >= 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11Compositing::isActive() const
{
    return isActiveOn(m_mainScreen);
}

bool X11Compositing::isActiveOn(int screenNumber) const
{
    return screenNumber >= 0 && screenNumber < int(m_screens.size()) &&
           m_screens[std::size_t(screenNumber)].active;
}

bool X11Compositing::ownerPresent(xcb_atom_t selection) const
{
    auto* connection = applicationX11Connection();
    if (!connection || selection == XCB_ATOM_NONE)
        return false;
    const auto reply = xcbReply<xcb_get_selection_owner_reply_t>(
        connection, xcb_get_selection_owner(connection, selection).sequence);
    return reply && reply->owner != XCB_WINDOW_NONE;
}

bool X11Compositing::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != m_firstEvent + XCB_XFIXES_SELECTION_NOTIFY)
        return false;
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    for (Screen& screen : m_screens) {
        if (notify->selection != screen.selection)
            continue;
        const bool active = notify->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER &&
                            notify->owner != XCB_WINDOW_NONE;
        if (active != screen.active) {
            screen.active = active;
            emit activeChanged(active);
        }
    }
    return false;
}

} // namespace eavesly::detail
