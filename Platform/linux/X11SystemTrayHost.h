#pragma once

#include "Platform/SystemTrayHost.h"

#include <QByteArray>
#include <memory>
#include <xcb/xcb.h>

namespace pinwell::platform {

class X11Connection;

// The system tray of an X display: the owner of the _NET_SYSTEM_TRAY_S<screen> selection, on a
// connection of its own. A new host announces itself with a MANAGER message on the root window;
// a host that goes away destroys its selection window. Without a display there is no tray.
class X11SystemTrayHost final : public SystemTrayHost {
    Q_OBJECT
public:
    explicit X11SystemTrayHost(const QByteArray& display = {}); // empty: $DISPLAY
    ~X11SystemTrayHost() override;

    bool isAvailable() const override { return m_owner != XCB_WINDOW_NONE; }

private:
    void handleEvent(const xcb_generic_event_t& event);
    // Reads the selection's owner again and follows its window.
    void readOwner();

    std::unique_ptr<X11Connection> m_x11;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
    xcb_atom_t m_manager = XCB_ATOM_NONE;
    xcb_window_t m_owner = XCB_WINDOW_NONE;
};

} // namespace pinwell::platform
