/*
 * Maps root windows and Qt screens to X screen numbers by walking the list of roots in the
 * connection's setup data. Xcb already holds that data, so the walk needs no round trip to the
 * server.
 */
#include "X11Screens.h"

#include "Platform/x11/X11Connection.h"

#include <QGuiApplication>
#include <QtGui/qpa/qplatformnativeinterface.h>

namespace eavesly::detail {

using pinwell::platform::applicationX11Connection;

int x11ScreenOfRoot(xcb_window_t root)
{
    auto* connection = applicationX11Connection();
    if (!connection)
        return -1;
    // The number is the root's place in the setup list: with roots A and B, B gives 1.
    int number = 0;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem;
         xcb_screen_next(&it), ++number)
        if (it.data->root == root)
            return number;
    return -1;
}

int x11ScreenNumber(const QScreen* screen)
{
    auto* native = QGuiApplication::platformNativeInterface();
    if (!screen || !native || !applicationX11Connection())
        return 0;
    const auto root = xcb_window_t(reinterpret_cast<quintptr>(
        native->nativeResourceForScreen("rootwindow", const_cast<QScreen*>(screen))));
    // An unknown root (-1) counts as screen 0, so callers can use the result as a screen number
    // without a check.
    return std::max(x11ScreenOfRoot(root), 0);
}

int x11ScreenCount()
{
    auto* connection = applicationX11Connection();
    return connection ? std::max(1, int(xcb_setup_roots_length(xcb_get_setup(connection)))) : 1;
}

} // namespace eavesly::detail
