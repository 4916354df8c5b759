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
    if (printable)
        return quint32(QChar::toLower(char32_t(code)));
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

quint16 modifierMask(Qt::KeyboardModifiers modifiers)
{
    quint16 mask = 0;
    for (const ModifierMask& entry : modifierTable) {
        if (modifiers.testFlag(entry.modifier))
            mask |= entry.mask;
    }
    return mask;
}

QList<quint16> lockVariants(quint16 mask)
{
    return {mask, quint16(mask | capsLock), quint16(mask | numLock),
            quint16(mask | capsLock | numLock)};
}

quint16 withoutLocks(quint16 state)
{
    constexpr quint16 allModifiers = 0xff; // above are the pointer buttons
    return state & allModifiers & ~(capsLock | numLock);
}

} // namespace pinwell::platform::x11keys
