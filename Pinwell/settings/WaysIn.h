#pragma once

namespace pinwell {

// The ways a person reaches the program from the desktop: the tray icon and the pill. The last
// way in left can never be switched off, or the program would be running with nothing to click.
struct WaysIn {
    bool tray = true;
    bool notch = true;
    // False when the desktop has no system tray: the tray setting then shows nothing.
    bool trayAvailable = true;

    // The tray switch stays on while the pill is hidden.
    bool trayLocked() const { return tray && !notch; }
    // The pill stays shown unless a tray icon is really there.
    bool notchLocked() const { return notch && !(tray && trayAvailable); }
};

} // namespace pinwell
