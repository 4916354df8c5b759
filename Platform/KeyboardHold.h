#pragma once

#include <chrono>

namespace pinwell::platform {

// Keeps what a person types from the window in front while the program brings a window of its
// own forward: the keys wait, in order, inside the display server, and reach whichever window has
// the keyboard focus once the hold ends. A hold ends on `release`, or by itself after `limit`, so
// a program that stalls never keeps the keyboard from the desktop.
class KeyboardHold {
public:
    static constexpr std::chrono::milliseconds limit{2500};

    virtual ~KeyboardHold() = default;

    // Starts a hold, or goes on with the one running (a hot key's press may have begun it).
    // False when the keyboard cannot be held: another client holds it, or there is no display.
    virtual bool hold() = 0;
    // Ends the hold; the keys typed meanwhile go on to the focused window. Nothing without one.
    virtual void release() = 0;
    virtual bool isHolding() const = 0;
};

} // namespace pinwell::platform
