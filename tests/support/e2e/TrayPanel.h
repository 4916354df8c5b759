#pragma once

#include <QRect>
#include <optional>
#include <xcb/xcb.h>

namespace pinwell::e2e {

class XConnection;

// trayer's "panel" window, which holds the embedded tray icons; none when no panel is shown.
std::optional<xcb_window_t> trayPanel(const XConnection& x);

// The window of the tray icon of process `pid` inside trayer's panel, once it is shown there.
std::optional<xcb_window_t> trayIconWindowOf(const XConnection& x, qint64 pid);

// Where the tray icon of process `pid` shows inside trayer's panel, in root coordinates; none
// while that process has no icon embedded and laid out there.
std::optional<QRect> trayIconOf(const XConnection& x, qint64 pid);

} // namespace pinwell::e2e
