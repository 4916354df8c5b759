#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <optional>
#include <xcb/xcb.h>

struct _XCBKeySymbols;

namespace pinwell::e2e {

class XConnection;

enum class MouseButton : quint8 { left = 1, middle = 2, right = 3 };

// A person's hands on the desktop, through the X server's XTest extension: what it sends is
// indistinguishable from real input for every client, including grabs and the window manager.
// Each call returns after the server has handled the events.
class XInput {
public:
    explicit XInput(const XConnection& x);
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    QPoint pointer() const;
    // Moves the pointer there in a few steps, as a hand would.
    void movePointer(QPoint to, int steps = 8);
    // Puts the pointer there at once, without the motion in between.
    void warpPointer(QPoint to);
    void click(QPoint at, MouseButton button = MouseButton::left);
    // A left click holding the keys of `heldKeys` (such as "Ctrl"); false when a key is unknown.
    bool click(QPoint at, const QString& heldKeys);
    void press(MouseButton button);
    void release(MouseButton button);

    // Presses and releases a chord such as "Super+Shift+K", "Ctrl+Return" or "Escape".
    // Modifier names: Super, Shift, Ctrl, Alt; keys: a letter, a digit, a punctuation character,
    // F1..F12, Return, Escape, Tab, BackSpace, Delete, space, Home, End, Left, Right, Up, Down.
    // False when a name is unknown or the keyboard has no key for it.
    bool pressChord(const QString& chord);
    // Turns the wheel `clicks` notches over `at` (positive away from the person: scrolls up),
    // holding the keys of `heldKeys` (such as "Ctrl") meanwhile.
    bool scroll(QPoint at, int clicks, const QString& heldKeys = {});
    // Types text that the keyboard map can produce (ASCII); false at the first character it
    // cannot (use AtspiNode::setText for other text).
    bool type(const QString& text);

private:
    struct Key {
        xcb_keycode_t code = 0;
        bool shifted = false;
    };
    std::optional<Key> keyFor(quint32 keysym) const;
    std::optional<QList<xcb_keycode_t>> codesFor(const QString& heldKeys) const;
    void fake(uint8_t type, uint8_t detail, QPoint at = {});

    const XConnection& m_x;
    _XCBKeySymbols* m_symbols = nullptr;
};

// Before a program is asked to end, in a sanitizer build: waits until the keys pressed last have
// had a second. A Qt program with accessibility on holds each key it is given until the
// accessibility bus has answered (Qt waits for it briefly), and a program that ends meanwhile
// never frees the keys it holds: its leak check would report Qt's leak as the program's.
void letKeysSettle();

} // namespace pinwell::e2e
