#include "X11KeyMapping.h"

#include <xcb/xproto.h>

namespace pinwell::platform::x11keys {

namespace {

constexpr quint16 capsLock = XCB_MOD_MASK_LOCK;
constexpr quint16 numLock = XCB_MOD_MASK_2;

struct KeyCodeSymbol {
    quint32 keyCode;
    quint32 keysym;
};

// Virtual key codes of the ANSI keyboard and their unshifted keysyms.
constexpr KeyCodeSymbol keyTable[] = {
    {0x00, 'a'},
    {0x01, 's'},
    {0x02, 'd'},
    {0x03, 'f'},
    {0x04, 'h'},
    {0x05, 'g'},
    {0x06, 'z'},
    {0x07, 'x'},
    {0x08, 'c'},
    {0x09, 'v'},
    {0x0B, 'b'},
    {0x0C, 'q'},
    {0x0D, 'w'},
    {0x0E, 'e'},
    {0x0F, 'r'},
    {0x10, 'y'},
    {0x11, 't'},
    {0x12, '1'},
    {0x13, '2'},
    {0x14, '3'},
    {0x15, '4'},
    {0x16, '6'},
    {0x17, '5'},
    {0x18, '='},
    {0x19, '9'},
    {0x1A, '7'},
    {0x1B, '-'},
    {0x1C, '8'},
    {0x1D, '0'},
    {0x1E, ']'},
    {0x1F, 'o'},
    {0x20, 'u'},
    {0x21, '['},
    {0x22, 'i'},
    {0x23, 'p'},
    {0x25, 'l'},
    {0x26, 'j'},
    {0x27, '\''},
    {0x28, 'k'},
    {0x29, ';'},
    {0x2A, '\\'},
    {0x2B, ','},
    {0x2C, '/'},
    {0x2D, 'n'},
    {0x2E, 'm'},
    {0x2F, '.'},
    {0x32, '`'},
    // F1 to F20 (XK_F1 is 0xffbe, the rest follow in order)
    {0x7A, 0xffbe},
    {0x78, 0xffbf},
    {0x63, 0xffc0},
    {0x76, 0xffc1},
    {0x60, 0xffc2},
    {0x61, 0xffc3},
    {0x62, 0xffc4},
    {0x64, 0xffc5},
    {0x65, 0xffc6},
    {0x6D, 0xffc7},
    {0x67, 0xffc8},
    {0x6F, 0xffc9},
    {0x69, 0xffca},
    {0x6B, 0xffcb},
    {0x71, 0xffcc},
    {0x6A, 0xffcd},
    {0x40, 0xffce},
    {0x4F, 0xffcf},
    {0x50, 0xffd0},
    {0x5A, 0xffd1},
    // Left, Right, Down, Up
    {0x7B, 0xff51},
    {0x7C, 0xff53},
    {0x7D, 0xff54},
    {0x7E, 0xff52},
};

struct ModifierMask {
    quint64 flag;
    quint16 mask;
};

constexpr ModifierMask modifierTable[] = {
    {0x20000, XCB_MOD_MASK_SHIFT},   // shift
    {0x40000, XCB_MOD_MASK_CONTROL}, // control
    {0x80000, XCB_MOD_MASK_1},       // option: Alt
    {0x100000, XCB_MOD_MASK_4},      // command: Super
};

} // namespace

std::optional<quint32> keysymForKeyCode(quint32 keyCode)
{
    for (const KeyCodeSymbol& entry : keyTable) {
        if (entry.keyCode == keyCode)
            return entry.keysym;
    }
    return std::nullopt;
}

quint16 modifierMask(quint64 modifiers)
{
    quint16 mask = 0;
    for (const ModifierMask& entry : modifierTable) {
        if (modifiers & entry.flag)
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
