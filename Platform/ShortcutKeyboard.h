#pragma once

#include <Qt>
#include <optional>

class QWindow;

namespace pinwell::platform {

// The keyboard as a shortcut recorder reads it. While a recorder records, it takes the whole
// keyboard for its window, so that no other client (the window manager's own Super bindings,
// another program's hot keys) can swallow the combination; it gives the keyboard back on every
// way out.
class ShortcutKeyboard {
public:
    virtual ~ShortcutKeyboard() = default;

    // Sends every key to `window` until `release`. False when the keyboard could not be taken
    // (another client holds it, the window is not shown, no X display); keys then still reach
    // the window whenever it has the focus.
    virtual bool grab(QWindow& window) = 0;
    // Gives the keyboard back; nothing happens when it is not held.
    virtual void release() = 0;
    virtual bool isGrabbed() const = 0;

    // The key a pressed key produces without any modifier, from its hardware code (the key event's
    // native scan code): K for Shift+K, 1 for Shift+1 where Shift+1 gives "!". None when unknown.
    virtual std::optional<Qt::Key> unmodifiedKey(quint32 nativeScanCode) const = 0;
};

} // namespace pinwell::platform
