#include "Platform/linux/X11KeyMapping.h"
#include "Platform/GlobalHotKeys.h"

#include <gtest/gtest.h>
#include <xcb/xproto.h>

using namespace pinwell::platform;
using namespace pinwell::platform::x11keys;

TEST(X11KeyMapping, mapsVirtualKeyCodesToKeysyms)
{
    const struct {
        quint32 keyCode;
        quint32 keysym;
    } cases[] = {
        {40, 'k'},    {4, 'h'},      {3, 'f'},      {35, 'p'},     {0, 'a'},      {6, 'z'},
        {16, 'y'},    {17, 't'},     {29, '0'},     {18, '1'},     {22, '6'},     {23, '5'},
        {25, '9'},    {28, '8'},     {122, 0xffbe}, {120, 0xffbf}, {99, 0xffc0},  {111, 0xffc9},
        {90, 0xffd1}, {123, 0xff51}, {124, 0xff53}, {125, 0xff54}, {126, 0xff52},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keysymForKeyCode(c.keyCode), c.keysym) << "key code " << c.keyCode;
}

TEST(X11KeyMapping, hasNoKeysymForUnknownKeyCodes)
{
    for (quint32 keyCode : {0x0Au, 0x24u, 0x34u, 127u, 1000u})
        EXPECT_EQ(keysymForKeyCode(keyCode), std::nullopt) << "key code " << keyCode;
}

TEST(X11KeyMapping, mapsCommandToSuperControlToControlOptionToAlt)
{
    const struct {
        quint64 modifiers;
        quint16 mask;
    } cases[] = {
        {HotKeyModifiers::command, XCB_MOD_MASK_4},
        {HotKeyModifiers::control, XCB_MOD_MASK_CONTROL},
        {HotKeyModifiers::option, XCB_MOD_MASK_1},
        {HotKeyModifiers::shift, XCB_MOD_MASK_SHIFT},
        {HotKeyModifiers::command | HotKeyModifiers::shift, XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT},
        {0x1E0000, XCB_MOD_MASK_4 | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT},
        // caps lock and function-key flags, and any other bit, give nothing
        {0x10000 | 0x800000 | 0x1, 0},
        {0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modifierMask(c.modifiers), c.mask) << std::hex << c.modifiers;
}

TEST(X11KeyMapping, grabsEveryLockStateAndIgnoresLocksOnPress)
{
    const quint16 mask = XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT;
    const QList<quint16> variants = lockVariants(mask);
    EXPECT_EQ(variants, (QList<quint16>{mask, quint16(mask | XCB_MOD_MASK_LOCK),
                                        quint16(mask | XCB_MOD_MASK_2),
                                        quint16(mask | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2)}));
    for (quint16 state : variants)
        EXPECT_EQ(withoutLocks(state | XCB_BUTTON_MASK_1), mask);
    EXPECT_EQ(withoutLocks(mask | XCB_MOD_MASK_CONTROL), mask | XCB_MOD_MASK_CONTROL);
}
