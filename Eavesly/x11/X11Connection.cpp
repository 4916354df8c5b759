#include "X11Connection.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QHash>
#include <cstdlib>
#include <cstring>

namespace eavesly::detail {

xcb_connection_t* x11Connection()
{
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->connection() : nullptr;
}

xcb_window_t x11RootWindow()
{
    auto* connection = x11Connection();
    if (!connection)
        return XCB_WINDOW_NONE;
    const auto* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_atom_t x11Atom(const char* name)
{
    static QHash<QByteArray, xcb_atom_t> cache;
    auto* connection = x11Connection();
    if (!connection)
        return XCB_ATOM_NONE;
    const QByteArray key(name);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    auto cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    auto* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    if (atom != XCB_ATOM_NONE)
        cache.insert(key, atom);
    return atom;
}

} // namespace eavesly::detail
