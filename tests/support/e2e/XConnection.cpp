/*
 * Wraps one X connection in small blocking reads: a request is sent and its reply awaited on the
 * spot. The error pointer passed is null, so a failed request shows only as a missing reply, which
 * the reads turn into an empty, zero or false answer. Numbers, titles, classes and focus hints are
 * all decoded from the same raw property read.
 */
#include "support/e2e/XConnection.h"

#include "Platform/x11/X11Connection.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace pinwell::e2e {

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
// xcb hands out replies that the caller must release with free(); the wrapper does so on every
// return path and leaves a null reply alone.
template <typename T> Reply<T> reply(T* value)
{
    return Reply<T>(value, &std::free);
}

} // namespace

// m_x11 is declared before m_connection and m_root, so it exists by the time they are read from
// it. Keep that order in the class.
XConnection::XConnection(const QString& display)
    : m_x11(std::make_unique<platform::X11Connection>(display.toLocal8Bit())),
      m_connection(m_x11->get()), m_root(m_x11->root())
{
    // Without a screen the size stays a default QSize, which is invalid rather than 0 by 0.
    if (const xcb_screen_t* screen = m_x11->screen())
        m_screenSize = QSize(screen->width_in_pixels, screen->height_in_pixels);
}

// Defined here because the header only declares X11Connection, and unique_ptr needs the complete
// type to delete it.
XConnection::~XConnection() = default;

xcb_atom_t XConnection::atom(const char* name) const
{
    return platform::internX11Atom(m_connection, name);
}

xcb_window_t XConnection::selectionOwner(const char* selection) const
{
    auto answer = reply(xcb_get_selection_owner_reply(
        m_connection, xcb_get_selection_owner(m_connection, atom(selection)), nullptr));
    return answer ? answer->owner : xcb_window_t(XCB_NONE);
}

QByteArray XConnection::bytes(xcb_window_t window, xcb_atom_t property) const
{
    // The length is counted in units of 4 bytes, so 4096 reads up to 16384 bytes and a longer
    // value is cut there. The property's type is not checked; a reply of type none means the
    // window lacks the property.
    auto answer = reply(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
        nullptr));
    if (!answer || answer->type == XCB_NONE)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(answer.get())),
                      xcb_get_property_value_length(answer.get()));
}

std::optional<quint32> XConnection::cardinal(xcb_window_t window, const char* property) const
{
    const QByteArray value = bytes(window, atom(property));
    // Only the first 4 bytes are used, so a list yields its first entry. They are copied out
    // because the byte array promises no alignment for a quint32.
    if (value.size() < 4)
        return std::nullopt;
    quint32 number = 0;
    std::memcpy(&number, value.constData(), sizeof number);
    return number;
}

std::optional<xcb_window_t> XConnection::windowProperty(xcb_window_t window,
                                                        const char* property) const
{
    return cardinal(window, property);
}

QString XConnection::title(xcb_window_t window) const
{
    const QByteArray name = bytes(window, atom("_NET_WM_NAME"));
    if (!name.isEmpty())
        return QString::fromUtf8(name);
    return QString::fromLatin1(bytes(window, XCB_ATOM_WM_NAME));
}

QByteArray XConnection::windowClass(xcb_window_t window) const
{
    // WM_CLASS is two strings, instance then class, each ended by a zero byte: "a\0B\0" splits
    // into "a", "B" and "", and index 1 is "B". value() gives an empty array when there is no
    // second part.
    const QList<QByteArray> parts = bytes(window, XCB_ATOM_WM_CLASS).split('\0');
    return parts.value(1);
}

QList<xcb_window_t> XConnection::children(xcb_window_t window) const
{
    auto answer =
        reply(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
    if (!answer)
        return {};
    const xcb_window_t* first = xcb_query_tree_children(answer.get());
    return QList<xcb_window_t>(first, first + xcb_query_tree_children_length(answer.get()));
}

std::optional<QRect> XConnection::rootGeometry(xcb_window_t window) const
{
    auto geometry = reply(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    // The geometry reply places a window relative to its parent, so the window's own 0,0 is
    // translated to the root instead. Without borders, a window at 10,5 in a top-level window at
    // 100,50 gives 110,55.
    auto origin = reply(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
    if (!geometry || !origin)
        return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

bool XConnection::isViewable(xcb_window_t window) const
{
    auto answer = reply(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    return answer && answer->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool XConnection::isOverrideRedirect(xcb_window_t window) const
{
    auto answer = reply(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    return answer && answer->override_redirect;
}

void XConnection::sync() const
{
    // The focus is not wanted here: any request with a reply would do, as the server handles one
    // connection's requests in order.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

bool XConnection::holdsKeyboard(xcb_window_t window) const
{
    auto* reply =
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
    xcb_window_t focus = reply ? reply->focus : XCB_NONE;
    std::free(reply);
    // Climbs from the focused window towards the root, looking at 8 windows at most. The focus
    // values 0 (none) and 1 (pointer root) are not windows and end the loop.
    for (int depth = 0; depth < 8 && focus > XCB_INPUT_FOCUS_POINTER_ROOT; ++depth) {
        if (focus == window)
            return true;
        auto* tree =
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, focus), nullptr);
        if (!tree)
            return false;
        focus = tree->parent == tree->root ? XCB_NONE : tree->parent;
        std::free(tree);
    }
    return false;
}

bool XConnection::acceptsFocus(xcb_window_t window) const
{
    const QByteArray hints = bytes(window, XCB_ATOM_WM_HINTS);
    bool input = true;
    // The first two 32-bit fields are the flags and the input value. The input value counts only
    // when its flag is set; otherwise the default of true stands.
    if (hints.size() >= 8) {
        quint32 fields[2];
        std::memcpy(fields, hints.constData(), sizeof fields);
        if (fields[0] & 1) // InputHint
            input = fields[1] != 0;
    }
    const QByteArray protocols = bytes(window, atom("WM_PROTOCOLS"));
    const xcb_atom_t takeFocus = atom("WM_TAKE_FOCUS");
    for (qsizetype i = 0; i + 4 <= protocols.size(); i += 4) {
        xcb_atom_t protocol = XCB_NONE;
        std::memcpy(&protocol, protocols.constData() + i, 4);
        // This outweighs the hint: a window whose input value is 0 but which lists WM_TAKE_FOCUS
        // still accepts the focus.
        if (protocol == takeFocus)
            return true;
    }
    return input;
}

} // namespace pinwell::e2e
