#include "Platform/fake/FakeGlobalHotKeys.h"
#include "Platform/linux/X11GlobalHotKeys.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace pinwell::platform;

namespace {
constexpr Qt::KeyboardModifiers superShift = Qt::MetaModifier | Qt::ShiftModifier;
}

TEST(X11GlobalHotKeys, answersUnavailableWithoutAnXDisplay)
{
    for (const QByteArray& display : {QByteArray(":1999"), QByteArray("nowhere:0")}) {
        X11GlobalHotKeys hotKeys(display);
        EXPECT_FALSE(hotKeys.isAvailable()) << display.data();
        EXPECT_EQ(hotKeys.registerHotKey(1, Qt::Key_K, superShift),
                  HotKeyRegistration::unavailable);
        hotKeys.unregisterHotKey(1);
        hotKeys.unregisterAll();
    }
}

TEST(FakeGlobalHotKeys, registersUnlessScriptedOtherwise)
{
    FakeGlobalHotKeys hotKeys;
    hotKeys.setAnswer(Qt::Key_F, superShift, HotKeyRegistration::taken);
    hotKeys.setAnswer(Qt::Key_P, superShift, HotKeyRegistration::unavailable);
    EXPECT_EQ(hotKeys.registerHotKey(1, Qt::Key_K, superShift), HotKeyRegistration::registered);
    EXPECT_EQ(hotKeys.registerHotKey(3, Qt::Key_F, superShift), HotKeyRegistration::taken);
    EXPECT_EQ(hotKeys.registerHotKey(4, Qt::Key_P, superShift), HotKeyRegistration::unavailable);
    EXPECT_EQ(hotKeys.registerHotKey(2, Qt::Key_F, Qt::MetaModifier),
              HotKeyRegistration::registered);
    using Combination = FakeGlobalHotKeys::Combination;
    EXPECT_EQ(hotKeys.registered(),
              (QHash<quint32, Combination>{{1, {Qt::Key_K, superShift}},
                                           {2, {Qt::Key_F, Qt::MetaModifier}}}));
    EXPECT_EQ(hotKeys.attempts().size(), 4);
    EXPECT_EQ(hotKeys.attempts()[1], std::make_pair(3u, Combination{Qt::Key_F, superShift}));
}

TEST(FakeGlobalHotKeys, pressReachesOnlyRegisteredIds)
{
    FakeGlobalHotKeys hotKeys;
    QSignalSpy pressed(&hotKeys, &GlobalHotKeys::pressed);
    hotKeys.registerHotKey(1, Qt::Key_K, superShift);
    hotKeys.registerHotKey(2, Qt::Key_H, superShift);
    EXPECT_TRUE(hotKeys.press(1));
    EXPECT_FALSE(hotKeys.press(3));
    hotKeys.unregisterHotKey(1);
    EXPECT_FALSE(hotKeys.press(1));
    EXPECT_TRUE(hotKeys.press(2));
    hotKeys.unregisterAll();
    EXPECT_FALSE(hotKeys.press(2));
    ASSERT_EQ(pressed.size(), 2);
    EXPECT_EQ(pressed[0][0].toUInt(), 1u);
    EXPECT_EQ(pressed[1][0].toUInt(), 2u);
}
