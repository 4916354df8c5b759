#pragma once

#include "Eavesly/FullScreenWindows.h"

#include <QSet>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace pinwell::platform {
class X11Connection;
}

namespace eavesly::detail {

// Follows the window manager's stacking of application windows (_NET_CLIENT_LIST_STACKING) and
// their full-screen state (_NET_WM_STATE) on a connection of its own, and the restacking of the
// root window's children. Windows are read again only after the server reported a change.
// Panels, docks, desktops and the program's own windows never count as being in front.
class X11FullScreenWindows final : public FullScreenWindows {
public:
    X11FullScreenWindows();
    ~X11FullScreenWindows() override;

    bool inFrontAt(const QRect& area) const override;

private:
    struct Window {
        QRect frame; // in root coordinates
        bool fullScreen = false;
    };
    void handle(const xcb_generic_event_t& event);
    void announce(bool stacking, bool restacking);
    void readWindows() const;

    std::unique_ptr<pinwell::platform::X11Connection> m_x11;
    struct Atoms;
    std::unique_ptr<Atoms> m_atoms;
    mutable std::vector<Window> m_front; // application windows on screen, top first
    mutable bool m_stale = true;
    mutable QSet<xcb_window_t> m_watched;
    bool m_changePending = false;
    bool m_restackPending = false;
};

} // namespace eavesly::detail
