#include "X11FullScreenWindows.h"

#include "Platform/x11/X11Connection.h"
#include "Platform/x11/X11Properties.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

namespace eavesly::detail {

using pinwell::platform::propertyAtoms;
using pinwell::platform::propertyCardinal;
using pinwell::platform::propertyWindows;
using pinwell::platform::X11Connection;

namespace {

constexpr uint32_t maximumClients = 4096;
constexpr uint32_t maximumAtoms = 64;

} // namespace

struct X11FullScreenWindows::Atoms {
    xcb_atom_t stacking = XCB_ATOM_NONE;
    xcb_atom_t active = XCB_ATOM_NONE;
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t fullScreen = XCB_ATOM_NONE;
    xcb_atom_t hidden = XCB_ATOM_NONE;
    xcb_atom_t type = XCB_ATOM_NONE;
    xcb_atom_t dock = XCB_ATOM_NONE;
    xcb_atom_t desktop = XCB_ATOM_NONE;
    xcb_atom_t pid = XCB_ATOM_NONE;
};

X11FullScreenWindows::X11FullScreenWindows()
    : m_x11(std::make_unique<X11Connection>()), m_atoms(std::make_unique<Atoms>())
{
    if (!m_x11->isConnected())
        return;
    const QList<xcb_atom_t> atoms = pinwell::platform::internX11Atoms(
        m_x11->get(), {"_NET_CLIENT_LIST_STACKING", "_NET_ACTIVE_WINDOW", "_NET_WM_STATE",
                       "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE",
                       "_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_PID"});
    *m_atoms = {atoms.value(0), atoms.value(1), atoms.value(2), atoms.value(3), atoms.value(4),
                atoms.value(5), atoms.value(6), atoms.value(7), atoms.value(8)};
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_x11->get(), m_x11->root(), XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_x11->get());
    m_x11->watchEvents([this](const xcb_generic_event_t& event) { handle(event); },
                       [this] { m_front.clear(); });
}

X11FullScreenWindows::~X11FullScreenWindows() = default;

void X11FullScreenWindows::handle(const xcb_generic_event_t& event)
{
    switch (event.response_type & ~0x80) {
    case XCB_PROPERTY_NOTIFY: {
        const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        const bool onRoot = notify.window == m_x11->root();
        if ((onRoot && (notify.atom == m_atoms->stacking || notify.atom == m_atoms->active)) ||
            (!onRoot && notify.atom == m_atoms->state))
            announce(true, false);
        break;
    }
    // The root's own children: window managers' frames and unmanaged windows. Those that manage
    // their stacking themselves (menus, tooltips, a surface raised over a full-screen window)
    // are left to themselves.
    case XCB_CONFIGURE_NOTIFY: {
        const auto& notify = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
        if (notify.event == m_x11->root() && !notify.override_redirect)
            announce(true, true);
        break;
    }
    case XCB_MAP_NOTIFY: {
        const auto& notify = reinterpret_cast<const xcb_map_notify_event_t&>(event);
        if (notify.event == m_x11->root() && !notify.override_redirect)
            announce(true, true);
        break;
    }
    case XCB_UNMAP_NOTIFY:
        if (reinterpret_cast<const xcb_unmap_notify_event_t&>(event).event == m_x11->root())
            announce(true, false);
        break;
    case XCB_DESTROY_NOTIFY:
        m_watched.remove(reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window);
        break;
    default:
        break;
    }
}

// A burst of events (a window manager restacking every frame) is announced once, after it.
void X11FullScreenWindows::announce(bool stacking, bool restacking)
{
    m_stale = true;
    const bool scheduled = m_changePending || m_restackPending;
    m_changePending = m_changePending || stacking;
    m_restackPending = m_restackPending || restacking;
    if (scheduled)
        return;
    QTimer::singleShot(0, this, [this] {
        const bool changedNow = std::exchange(m_changePending, false);
        const bool restackedNow = std::exchange(m_restackPending, false);
        if (changedNow)
            emit changed();
        if (restackedNow)
            emit restacked();
    });
}

bool X11FullScreenWindows::inFrontAt(const QRect& area) const
{
    if (m_stale)
        readWindows();
    for (const Window& window : m_front)
        if (window.frame.intersects(area))
            return window.fullScreen;
    return false;
}

// Reads every application window in one batch of requests that shares one deadline.
void X11FullScreenWindows::readWindows() const
{
    m_stale = false;
    m_front.clear();
    if (!m_x11->isConnected())
        return;
    xcb_connection_t* c = m_x11->get();
    const QList<xcb_window_t> clients = propertyWindows(m_x11->reply<xcb_get_property_reply_t>(
        xcb_get_property(c, 0, m_x11->root(), m_atoms->stacking, XCB_ATOM_WINDOW, 0, maximumClients)
            .sequence));

    struct Pending {
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_property_cookie_t state, type, pid;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t position;
    };
    std::vector<Pending> pending;
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    for (auto it = clients.crbegin(); it != clients.crend(); ++it) {
        const xcb_window_t w = *it;
        if (!m_watched.contains(w)) {
            xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
            m_watched.insert(w);
        }
        pending.push_back(
            {xcb_get_window_attributes(c, w),
             xcb_get_property(c, 0, w, m_atoms->state, XCB_ATOM_ATOM, 0, maximumAtoms),
             xcb_get_property(c, 0, w, m_atoms->type, XCB_ATOM_ATOM, 0, maximumAtoms),
             xcb_get_property(c, 0, w, m_atoms->pid, XCB_ATOM_CARDINAL, 0, 1),
             xcb_get_geometry(c, w), xcb_translate_coordinates(c, w, m_x11->root(), 0, 0)});
    }
    const QDeadlineTimer deadline(pinwell::platform::x11RoundTripLimit);
    const auto ownProcess = uint32_t(QCoreApplication::applicationPid());
    for (const Pending& p : pending) {
        const auto attributes =
            m_x11->reply<xcb_get_window_attributes_reply_t>(p.attributes.sequence, deadline);
        auto state = m_x11->reply<xcb_get_property_reply_t>(p.state.sequence, deadline);
        auto type = m_x11->reply<xcb_get_property_reply_t>(p.type.sequence, deadline);
        const auto pid = m_x11->reply<xcb_get_property_reply_t>(p.pid.sequence, deadline);
        const auto geometry = m_x11->reply<xcb_get_geometry_reply_t>(p.geometry.sequence, deadline);
        const auto position =
            m_x11->reply<xcb_translate_coordinates_reply_t>(p.position.sequence, deadline);
        if (!attributes || !geometry || !position ||
            attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        const QList<xcb_atom_t> states = propertyAtoms(std::move(state));
        const QList<xcb_atom_t> types = propertyAtoms(std::move(type));
        const bool own = propertyCardinal(pid) == ownProcess;
        if (own || states.contains(m_atoms->hidden) || types.contains(m_atoms->dock) ||
            types.contains(m_atoms->desktop))
            continue;
        m_front.push_back(
            {QRect(position->dst_x, position->dst_y, geometry->width, geometry->height),
             states.contains(m_atoms->fullScreen)});
    }
}

} // namespace eavesly::detail
