/*
 * Checks the translation between Qt keys and modifiers and X11 keysyms and modifier masks, mostly
 * from tables of pairs. The functions take and return plain values, so no X server is needed.
 */
#include "Platform/linux/X11KeyMapping.h"

#include <gtest/gtest.h>
#include <xcb/xproto.h>

using namespace pinwell::platform::x11keys;

TEST(X11KeyMapping, mapsKeysToTheirUnshiftedKeysyms)
{
    // Letters give the lower-case keysym although Qt numbers them by the capital: Key_K is 0x4b,
    // 'k' is 0x6b. Accented letters follow suit, Key_Odiaeresis 0xd6 becoming 0xf6, while ssharp
    // has no capital here and stays 0xdf. Function keys count up from F1, so F12 is 0xffbe + 11 =
    // 0xffc9.
    const struct {
        Qt::Key key;
        quint32 keysym;
    } cases[] = {
        {Qt::Key_K, 'k'},         {Qt::Key_A, 'a'},           {Qt::Key_Z, 'z'},
        {Qt::Key_0, '0'},         {Qt::Key_9, '9'},           {Qt::Key_Space, ' '},
        {Qt::Key_Minus, '-'},     {Qt::Key_Equal, '='},       {Qt::Key_BracketLeft, '['},
        {Qt::Key_QuoteLeft, '`'}, {Qt::Key_Slash, '/'},       {Qt::Key_AsciiTilde, '~'},
        {Qt::Key_Agrave, 0xe0},   {Qt::Key_Odiaeresis, 0xf6}, {Qt::Key_ssharp, 0xdf},
        {Qt::Key_F1, 0xffbe},     {Qt::Key_F2, 0xffbf},       {Qt::Key_F12, 0xffc9},
        {Qt::Key_F20, 0xffd1},    {Qt::Key_F35, 0xffe0},      {Qt::Key_Left, 0xff51},
        {Qt::Key_Up, 0xff52},     {Qt::Key_Right, 0xff53},    {Qt::Key_Down, 0xff54},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keysymForKey(c.key), c.keysym) << "key " << std::hex << int(c.key);
}

TEST(X11KeyMapping, readsAKeysymBackAsTheKeyItNames)
{
    // Not a strict inverse of keysymForKey: 'k' and 'K' both read as Key_K. Shift_L, 0xffe1, comes
    // directly after F35, 0xffe0, and so checks the upper end of the function key range.
    const struct {
        quint32 keysym;
        std::optional<Qt::Key> key;
    } cases[] = {
        {'k', Qt::Key_K},       {'K', Qt::Key_K},           {'1', Qt::Key_1},
        {'!', Qt::Key_Exclam},  {0xf6, Qt::Key_Odiaeresis}, {0xff, Qt::Key_ydiaeresis},
        {0xffbe, Qt::Key_F1},   {0xffe0, Qt::Key_F35},      {0xff53, Qt::Key_Right},
        {0xffe1, std::nullopt}, // Shift_L
        {0xff1b, std::nullopt}, // Escape
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyForKeysym(c.keysym), c.key) << "keysym " << std::hex << c.keysym;
}

TEST(X11KeyMapping, hasNoKeysymForOtherKeys)
{
    // The raw numbers probe the edges of the printable ranges: 0x7f and 0x9f bound the control
    // codes between ASCII and Latin-1, and 0x100 is the first value past Latin-1.
    for (Qt::Key key : {Qt::Key_unknown, Qt::Key_Escape, Qt::Key_MediaPlay, Qt::Key_Meta,
                        Qt::Key(0x7f), Qt::Key(0x9f), Qt::Key(0x100)})
        EXPECT_EQ(keysymForKey(key), std::nullopt) << "key " << std::hex << int(key);
}

TEST(X11KeyMapping, mapsMetaToSuperControlToControlAltToAlt)
{
    const struct {
        Qt::KeyboardModifiers modifiers;
        quint16 mask;
    } cases[] = {
        {Qt::MetaModifier, XCB_MOD_MASK_4},
        {Qt::ControlModifier, XCB_MOD_MASK_CONTROL},
        {Qt::AltModifier, XCB_MOD_MASK_1},
        {Qt::ShiftModifier, XCB_MOD_MASK_SHIFT},
        {Qt::MetaModifier | Qt::ShiftModifier, XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT},
        {Qt::MetaModifier | Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier,
         XCB_MOD_MASK_4 | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT},
        // the keypad and group-switch flags give nothing
        {Qt::KeypadModifier | Qt::GroupSwitchModifier, 0},
        {Qt::NoModifier, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modifierMask(c.modifiers), c.mask) << std::hex << c.modifiers.toInt();
}

TEST(X11KeyMapping, grabsEveryLockStateAndIgnoresLocksOnPress)
{
    // An X11 key grab matches the modifier state exactly, so a shortcut needs one grab for each
    // combination of the two lock bits. Here 0x41 gives 0x41, 0x43, 0x51 and 0x53, in that order.
    const quint16 mask = XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT;
    const QList<quint16> variants = lockVariants(mask);
    EXPECT_EQ(variants, (QList<quint16>{mask, quint16(mask | XCB_MOD_MASK_LOCK),
                                        quint16(mask | XCB_MOD_MASK_2),
                                        quint16(mask | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2)}));
    // An event's state also carries the pressed mouse buttons, which must go as well: 0x153 comes
    // back as 0x41.
    for (quint16 state : variants)
        EXPECT_EQ(withoutLocks(state | XCB_BUTTON_MASK_1), mask);
    // Control is no lock, so it has to survive.
    EXPECT_EQ(withoutLocks(mask | XCB_MOD_MASK_CONTROL), mask | XCB_MOD_MASK_CONTROL);
}
