/*
 * Translates between Qt keys and modifiers and X keysyms and masks, in plain functions without
 * state or a server connection. Registering a hot key uses `keysymForKey`, `modifierMask` and
 * `lockVariants`; a press comes back through `withoutLocks`; the shortcut recorder uses
 * `keyForKeysym`. The two key functions must cover the same ranges, so that a recorded key can be
 * registered.
 */
#include "X11KeyMapping.h"

#include <QChar>
#include <xcb/xproto.h>

namespace pinwell::platform::x11keys {

namespace {

constexpr quint16 capsLock = XCB_MOD_MASK_LOCK;
constexpr quint16 numLock = XCB_MOD_MASK_2;

constexpr quint32 keysymF1 = 0xffbe; // F2 to F35 follow in order
constexpr quint32 keysymLeft = 0xff51, keysymUp = 0xff52, keysymRight = 0xff53, keysymDown = 0xff54;

struct ModifierMask {
    Qt::KeyboardModifier modifier;
    quint16 mask;
};

constexpr ModifierMask modifierTable[] = {
    {Qt::ShiftModifier, XCB_MOD_MASK_SHIFT},
    {Qt::ControlModifier, XCB_MOD_MASK_CONTROL},
    {Qt::AltModifier, XCB_MOD_MASK_1},
    {Qt::MetaModifier, XCB_MOD_MASK_4},
};

} // namespace

std::optional<quint32> keysymForKey(Qt::Key key)
{
    const int code = int(key);
    // Character keys carry their Latin-1 code, which is also their keysym; a grab names the
    // unshifted symbol, so letters are taken in lower case.
    const bool printable = (code >= Qt::Key_Space && code <= Qt::Key_AsciiTilde) ||
                           (code >= Qt::Key_nobreakspace && code <= Qt::Key_ydiaeresis);
    // `Key_A` is 0x41 and gives 0x61, the keysym of a; digits and signs stay as they are.
    if (printable)
        return quint32(QChar::toLower(char32_t(code)));
    // F5 gives 0xffbe + 4 = 0xffc2.
    if (code >= Qt::Key_F1 && code <= Qt::Key_F35)
        return keysymF1 + quint32(code - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Left:
        return keysymLeft;
    case Qt::Key_Up:
        return keysymUp;
    case Qt::Key_Right:
        return keysymRight;
    case Qt::Key_Down:
        return keysymDown;
    default:
        return std::nullopt;
    }
}

std::optional<Qt::Key> keyForKeysym(quint32 keysym)
{
    const bool printable = (keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff);
    if (printable) {
        // Letter keys carry the upper-case code; ÿ has no upper case in Latin-1.
        const char32_t upper = QChar::toUpper(char32_t(keysym));
        // The micro sign, 0xb5, also keeps its own code: its upper case is 0x39c, outside Latin-1.
        return Qt::Key(upper <= 0xff ? upper : keysym);
    }
    if (keysym >= keysymF1 && keysym < keysymF1 + 35)
        return Qt::Key(Qt::Key_F1 + int(keysym - keysymF1));
    switch (keysym) {
    case keysymLeft:
        return Qt::Key_Left;
    case keysymUp:
        return Qt::Key_Up;
    case keysymRight:
        return Qt::Key_Right;
    case keysymDown:
        return Qt::Key_Down;
    default:
        return std::nullopt;
    }
}

quint16 modifierMask(Qt::KeyboardModifiers modifiers)
{
    quint16 mask = 0;
    // Flags not in the table are dropped. No entry sets a lock bit, so `lockVariants` makes four
    // different masks from the result.
    for (const ModifierMask& entry : modifierTable) {
        if (modifiers.testFlag(entry.modifier))
            mask |= entry.mask;
    }
    return mask;
}

QList<quint16> lockVariants(quint16 mask)
{
    // Control with Alt is 0x0c, which gives 0x0c, 0x0e, 0x1c and 0x1e.
    return {mask, quint16(mask | capsLock), quint16(mask | numLock),
            quint16(mask | capsLock | numLock)};
}

quint16 withoutLocks(quint16 state)
{
    constexpr quint16 allModifiers = 0xff; // above are the pointer buttons
    // Control, Alt, both locks and pointer button 1 make 0x11e, which becomes 0x0c. Mod3 and Mod5
    // stay, so a press with either of them equals no mask from `modifierMask`.
    return state & allModifiers & ~(capsLock | numLock);
}

} // namespace pinwell::platform::x11keys
