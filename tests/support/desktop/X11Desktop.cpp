#include "support/desktop/X11Desktop.h"

#include "Platform/x11/X11Connection.h"

#include <cstdlib>
#include <cstring>

X11Desktop::X11Desktop(const QByteArray& display)
    : m_x11(std::make_unique<pinwell::platform::X11Connection>(display)),
      m_connection(m_x11->get()), m_root(m_x11->root())
{
}

X11Desktop::~X11Desktop()
{
    if (!m_connection)
        return;
    for (xcb_window_t window : m_windows)
        xcb_destroy_window(m_connection, window);
    resetRoot();
    xcb_flush(m_connection);
}

xcb_atom_t X11Desktop::atom(const char* name)
{
    return pinwell::platform::internX11Atom(m_connection, name);
}

void X11Desktop::setProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                             uint8_t format, uint32_t length, const void* data)
{
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, property, type, format, length,
                        data);
    xcb_flush(m_connection);
}

xcb_window_t X11Desktop::createWindow(qint32 pid, const QByteArray& instance,
                                      const QByteArray& windowClass, const QString& title,
                                      const QByteArray& gtkApplicationId)
{
    const xcb_window_t window = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 0, 0, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    m_windows.append(window);
    const uint32_t processIdentifier = uint32_t(pid);
    setProperty(window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &processIdentifier);
    const QByteArray wmClass = instance + '\0' + windowClass + '\0';
    setProperty(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, uint32_t(wmClass.size()),
                wmClass.constData());
    if (!gtkApplicationId.isEmpty())
        setProperty(window, atom("_GTK_APPLICATION_ID"), atom("UTF8_STRING"), 8,
                    uint32_t(gtkApplicationId.size()), gtkApplicationId.constData());
    setTitle(window, title);
    return window;
}

void X11Desktop::setTitle(xcb_window_t window, const QString& title)
{
    const QByteArray utf8 = title.toUtf8();
    setProperty(window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, uint32_t(utf8.size()),
                utf8.constData());
}

void X11Desktop::setActiveWindow(xcb_window_t window)
{
    setProperty(m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32, 1, &window);
}

void X11Desktop::focus(xcb_window_t window)
{
    setActiveWindow(window);
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    xcb_flush(m_connection);
}

void X11Desktop::map(xcb_window_t window)
{
    xcb_map_window(m_connection, window);
    xcb_flush(m_connection);
}

void X11Desktop::moveResize(xcb_window_t window, const QRect& area)
{
    const uint32_t values[] = {uint32_t(area.x()), uint32_t(area.y()), uint32_t(area.width()),
                               uint32_t(area.height())};
    xcb_configure_window(m_connection, window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(m_connection);
}

void X11Desktop::requestActivation(xcb_window_t window)
{
    constexpr quint32 fromPager = 2;
    pinwell::platform::sendX11RootMessage(m_connection, window, atom("_NET_ACTIVE_WINDOW"),
                                          {fromPager, XCB_CURRENT_TIME, 0});
    xcb_flush(m_connection);
}

void X11Desktop::requestFullScreen(xcb_window_t window, bool fullScreen)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("_NET_WM_STATE");
    message.data.data32[0] = fullScreen ? 1 : 0; // add, remove
    message.data.data32[1] = atom("_NET_WM_STATE_FULLSCREEN");
    message.data.data32[3] = 2; // from a pager, as wmctrl asks
    xcb_send_event(m_connection, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(m_connection);
}

void X11Desktop::setBackground(xcb_window_t window, uint32_t pixel)
{
    xcb_change_window_attributes(m_connection, window, XCB_CW_BACK_PIXEL, &pixel);
    xcb_clear_area(m_connection, 0, window, 0, 0, 0, 0);
    xcb_flush(m_connection);
}

void X11Desktop::setClientList(const QList<xcb_window_t>& windows)
{
    setProperty(m_root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 32, uint32_t(windows.size()),
                windows.constData());
}

void X11Desktop::setCurrentDesktop(uint32_t desktop)
{
    setProperty(m_root, atom("_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1, &desktop);
}

void X11Desktop::requestDesktop(uint32_t desktop)
{
    pinwell::platform::sendX11RootMessage(m_connection, m_root, atom("_NET_CURRENT_DESKTOP"),
                                          {desktop, XCB_CURRENT_TIME, 0});
    xcb_flush(m_connection);
}

void X11Desktop::resetRoot()
{
    for (const char* name : {"_NET_ACTIVE_WINDOW", "_NET_CLIENT_LIST", "_NET_CURRENT_DESKTOP"})
        xcb_delete_property(m_connection, m_root, atom(name));
    xcb_flush(m_connection);
}

void X11Desktop::destroyWindow(xcb_window_t window)
{
    xcb_destroy_window(m_connection, window);
    m_windows.removeAll(window);
    xcb_flush(m_connection);
}

QList<xcb_window_t> X11Desktop::windowsOf(qint32 pid)
{
    QList<xcb_window_t> found;
    if (!m_connection)
        return found;
    const xcb_atom_t pidAtom = atom("_NET_WM_PID");
    auto* tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr);
    if (!tree)
        return found;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        auto* property = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1),
            nullptr);
        if (property && xcb_get_property_value_length(property) == 4 &&
            *static_cast<const uint32_t*>(xcb_get_property_value(property)) == uint32_t(pid))
            found.append(children[i]);
        free(property);
    }
    free(tree);
    return found;
}

QString X11Desktop::titleOf(xcb_window_t window)
{
    auto* property =
        xcb_get_property_reply(m_connection,
                               xcb_get_property(m_connection, 0, window, atom("_NET_WM_NAME"),
                                                atom("UTF8_STRING"), 0, 1024),
                               nullptr);
    QString title;
    if (property)
        title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(property)),
                                  xcb_get_property_value_length(property));
    free(property);
    return title;
}

std::optional<xcb_window_t> X11Desktop::windowTitled(qint32 pid, const QString& suffix)
{
    for (xcb_window_t window : windowsOf(pid)) {
        if (titleOf(window).endsWith(suffix))
            return window;
    }
    return std::nullopt;
}
