#pragma once

class QWindow;

namespace pinwell::platform {

// Brings one of the program's own windows to the person: onto the workspace they are looking at,
// raised above the others and holding the keyboard focus. The program is a tray program without
// a window of its own in front, so a plain request could be refused by the window manager as
// focus stealing when it comes from a global hot key or another process's hand-over.
class WindowActivation {
public:
    virtual ~WindowActivation() = default;

    // `window` is shown already (or is being shown); activation that cannot happen yet, because
    // the window manager has not taken the window, happens once it has.
    virtual void activate(QWindow* window) = 0;
};

} // namespace pinwell::platform
