/*
 * Turns key names, characters and points into fake key, button and motion events on a borrowed
 * connection. Chords and held keys are resolved completely, from name to keysym to keycode, before
 * anything is sent, so an unknown name leaves the desktop untouched. Typing resolves one character
 * at a time instead, so what came before a failure stays typed. Keys held around an action go down
 * in order and come up in reverse. The time of the last key event is shared by all instances, and
 * letKeysSettle waits on it.
 */
#include "support/e2e/XInput.h"

#include "support/e2e/XConnection.h"

#include <QHash>
#include <QList>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

namespace pinwell::e2e {

namespace {

constexpr quint32 shiftKeysym = 0xffe1;

using KeyClock = std::chrono::steady_clock;
// When the last key went to the server, from any desktop of this test.
std::atomic<KeyClock::rep> lastKeyAt{0};

std::optional<quint32> keysymNamed(const QString& name)
{
    static const QHash<QString, quint32> named = {
        {"super", 0xffeb}, {"shift", shiftKeysym}, {"ctrl", 0xffe3},   {"control", 0xffe3},
        {"alt", 0xffe9},   {"return", 0xff0d},     {"enter", 0xff0d},  {"escape", 0xff1b},
        {"tab", 0xff09},   {"backspace", 0xff08},  {"delete", 0xffff}, {"space", 0x20},
        {"home", 0xff50},  {"end", 0xff57},        {"left", 0xff51},   {"up", 0xff52},
        {"right", 0xff53}, {"down", 0xff54},
    };
    const QString lower = name.toLower();
    if (named.contains(lower))
        return named.value(lower);
    // Space is left out of this range because trimming the name would already have removed it; it
    // goes by the name "space".
    if (lower.size() == 1 && lower.at(0).unicode() > 0x20 && lower.at(0).unicode() < 0x7f)
        return lower.at(0).unicode(); // the key itself: "K" is the K key, without Shift
    bool ok = false;
    // A lone "f" was taken as a letter above, so a number must follow here: "F5" reads 5 and gives
    // 0xffbe + 4 = 0xffc2, while "F13" gives none.
    const int function = lower.startsWith('f') ? lower.mid(1).toInt(&ok) : 0;
    if (ok && function >= 1 && function <= 12)
        return 0xffbe + quint32(function - 1);
    return std::nullopt;
}

} // namespace

// The connection is kept by reference and must outlive this object. The symbol table is not
// refreshed later, so a keyboard map changed afterwards is not followed.
XInput::XInput(const XConnection& x) : m_x(x), m_symbols(xcb_key_symbols_alloc(x.get()))
{
}

XInput::~XInput()
{
    xcb_key_symbols_free(m_symbols);
}

void letKeysSettle()
{
#if defined(__SANITIZE_ADDRESS__)
    constexpr auto settled = std::chrono::seconds(1);
    const KeyClock::time_point last{KeyClock::duration(lastKeyAt.load())};
    const auto since = KeyClock::now() - last;
    // Only the rest of the second is slept: a key sent 300 ms ago costs about 700 ms more.
    if (since < settled)
        std::this_thread::sleep_for(settled - since);
#endif
}

void XInput::fake(uint8_t type, uint8_t detail, QPoint at)
{
    // Presses and releases both count, so the settling time runs from the last release.
    if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE)
        lastKeyAt = KeyClock::now().time_since_epoch().count();
    xcb_test_fake_input(m_x.get(), type, detail, XCB_CURRENT_TIME, m_x.root(), int16_t(at.x()),
                        int16_t(at.y()), XCB_NONE);
}

QPoint XInput::pointer() const
{
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(m_x.get(), xcb_query_pointer(m_x.get(), m_x.root()), nullptr);
    const QPoint where = reply ? QPoint(reply->root_x, reply->root_y) : QPoint();
    std::free(reply);
    return where;
}

void XInput::movePointer(QPoint to, int steps)
{
    const QPoint from = pointer();
    // Multiplying before dividing makes the last step land exactly on the target: from 0 to 80 in
    // 8 steps gives 10, 20 and so on to 80. With no steps the pointer stays where it is.
    for (int i = 1; i <= steps; ++i)
        fake(XCB_MOTION_NOTIFY, 0, from + (to - from) * i / steps);
    m_x.sync();
}

void XInput::warpPointer(QPoint to)
{
    xcb_warp_pointer(m_x.get(), XCB_NONE, m_x.root(), 0, 0, 0, 0, int16_t(to.x()), int16_t(to.y()));
    m_x.sync();
}

void XInput::press(MouseButton button)
{
    fake(XCB_BUTTON_PRESS, uint8_t(button));
    m_x.sync();
}

void XInput::release(MouseButton button)
{
    fake(XCB_BUTTON_RELEASE, uint8_t(button));
    m_x.sync();
}

void XInput::click(QPoint at, MouseButton button)
{
    movePointer(at);
    press(button);
    release(button);
}

std::optional<XInput::Key> XInput::keyFor(quint32 keysym) const
{
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(m_symbols, keysym);
    if (!codes)
        return std::nullopt;
    std::optional<Key> key;
    if (codes[0] != XCB_NO_SYMBOL) {
        // Column 0 is the key's symbol without modifiers. Looking up "K" finds the key whose
        // column 0 holds "k", so it is marked as shifted.
        const bool plain = xcb_key_symbols_get_keysym(m_symbols, codes[0], 0) == keysym;
        key = Key{codes[0], !plain};
    }
    std::free(codes);
    return key;
}

bool XInput::pressChord(const QString& chord)
{
    QList<xcb_keycode_t> codes;
    // "+" always separates names and cannot be a key itself: "Ctrl++" leaves empty names, which
    // fail the chord.
    for (const QString& name : chord.split('+')) {
        const std::optional<quint32> keysym = keysymNamed(name.trimmed());
        const std::optional<Key> key = keysym ? keyFor(*keysym) : std::nullopt;
        if (!key)
            return false;
        // The shifted mark is dropped, so a character that needs Shift must have "Shift" named in
        // the chord.
        codes.append(key->code);
    }
    for (xcb_keycode_t code : codes)
        fake(XCB_KEY_PRESS, code);
    for (auto it = codes.crbegin(); it != codes.crend(); ++it)
        fake(XCB_KEY_RELEASE, *it);
    m_x.sync();
    return true;
}

std::optional<QList<xcb_keycode_t>> XInput::codesFor(const QString& heldKeys) const
{
    QList<xcb_keycode_t> codes;
    // Empty parts are skipped, so naming no keys gives an empty list and the caller goes on with
    // nothing held.
    for (const QString& name : heldKeys.split('+', Qt::SkipEmptyParts)) {
        const std::optional<quint32> keysym = keysymNamed(name.trimmed());
        const std::optional<Key> key = keysym ? keyFor(*keysym) : std::nullopt;
        if (!key)
            return std::nullopt;
        codes.append(key->code);
    }
    return codes;
}

bool XInput::click(QPoint at, const QString& heldKeys)
{
    const auto held = codesFor(heldKeys);
    if (!held)
        return false;
    // The pointer travels before the keys go down, so windows along the way see plain motion.
    movePointer(at);
    for (xcb_keycode_t code : *held)
        fake(XCB_KEY_PRESS, code);
    fake(XCB_BUTTON_PRESS, uint8_t(MouseButton::left));
    fake(XCB_BUTTON_RELEASE, uint8_t(MouseButton::left));
    for (auto it = held->crbegin(); it != held->crend(); ++it)
        fake(XCB_KEY_RELEASE, *it);
    m_x.sync();
    return true;
}

bool XInput::scroll(QPoint at, int clicks, const QString& heldKeys)
{
    const auto codes = codesFor(heldKeys);
    if (!codes)
        return false;
    const QList<xcb_keycode_t>& held = *codes;
    movePointer(at);
    for (xcb_keycode_t code : held)
        fake(XCB_KEY_PRESS, code);
    const uint8_t wheel = clicks > 0 ? 4 : 5; // X's wheel up and wheel down buttons
    // Each notch is one press and release: 3 sends three pairs of button 4, -2 two pairs of button
    // 5, and 0 only moves the pointer and taps the held keys.
    for (int i = 0; i < std::abs(clicks); ++i) {
        fake(XCB_BUTTON_PRESS, wheel);
        fake(XCB_BUTTON_RELEASE, wheel);
    }
    for (auto it = held.crbegin(); it != held.crend(); ++it)
        fake(XCB_KEY_RELEASE, *it);
    m_x.sync();
    return true;
}

bool XInput::type(const QString& text)
{
    const std::optional<Key> shift = keyFor(shiftKeysym);
    for (const QChar character : text) {
        const char16_t unit = character.unicode();
        // Line breaks and tabs become the Return and Tab keys; for printable ASCII the keysym
        // equals the character code.
        const quint32 keysym = unit == '\n' ? 0xff0d : unit == '\t' ? 0xff09 : quint32(unit);
        const std::optional<Key> key = unit < 0x7f ? keyFor(keysym) : std::nullopt;
        // A missing Shift key matters only once a character needs it.
        if (!key || (key->shifted && !shift))
            return false;
        if (key->shifted)
            fake(XCB_KEY_PRESS, shift->code);
        fake(XCB_KEY_PRESS, key->code);
        fake(XCB_KEY_RELEASE, key->code);
        if (key->shifted)
            fake(XCB_KEY_RELEASE, shift->code);
        m_x.sync();
    }
    return true;
}

} // namespace pinwell::e2e
