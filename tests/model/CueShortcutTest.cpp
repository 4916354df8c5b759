#include "Pinwell/model/CueShortcut.h"
#include "PlaceFixtures.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;

TEST(CueShortcut, defaults)
{
    const QMap<QString, CueShortcut> defaults = CueShortcut::defaultShortcuts();
    EXPECT_EQ(defaults.keys(), (QStringList{"capture", "dashboard", "pause", "search"}));
    EXPECT_EQ(defaults["capture"], (CueShortcut{40, "k", 0x120000}));
    EXPECT_EQ(defaults["dashboard"], (CueShortcut{4, "h", 0x120000}));
    EXPECT_EQ(defaults["search"], (CueShortcut{3, "f", 0x120000}));
    EXPECT_EQ(defaults["pause"], (CueShortcut{35, "p", 0x120000}));
    EXPECT_EQ(defaults["capture"].displayString(), "Shift+Super+K");
    EXPECT_EQ(defaults["pause"].modifiers, 1179648u);
}

TEST(CueShortcut, displayAndCarbonMask)
{
    const quint64 all =
        CueShortcut::shift | CueShortcut::control | CueShortcut::option | CueShortcut::command;
    const quint64 capsLock = 0x10000;
    const quint64 function = 0x800000;
    struct Case {
        CueShortcut shortcut;
        QString display;
        quint32 mask;
    };
    const Case cases[] = {
        {{40, "k", all}, "Ctrl+Alt+Shift+Super+K", 0x1B00},
        {{40, "k", all | capsLock | function}, "Ctrl+Alt+Shift+Super+K", 0x1B00},
        {{0, "\u00e9", CueShortcut::option}, "Alt+\u00c9", 0x800},
        {{18, "1", CueShortcut::control}, "Ctrl+1", 0x1000},
        {{1, "\u00df", 0}, "SS", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.shortcut.displayString(), c.display);
        EXPECT_EQ(CueShortcut::carbonModifiers(c.shortcut.modifiers), c.mask);
    }
    CueShortcut plain{40, "k", CueShortcut::command};
    CueShortcut withCaps{40, "k", CueShortcut::command | capsLock};
    EXPECT_NE(plain, withCaps);
    EXPECT_EQ(plain.displayString(), withCaps.displayString());
}

TEST(CueShortcut, hashFollowsEquality)
{
    CueShortcut composed{14, "\u00e9", CueShortcut::command};
    CueShortcut decomposed{14, QString::fromUtf8("e\u0301"), CueShortcut::command};
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(qHash(composed), qHash(decomposed));
    QSet<CueShortcut> set{composed};
    EXPECT_TRUE(set.contains(decomposed));
}

TEST(CueShortcut, actions)
{
    EXPECT_EQ(fromRawValue<CueShortcutAction>(u"search"), CueShortcutAction::search);
    EXPECT_EQ(fromRawValue<CueShortcutAction>(u"Search"), std::nullopt);
    EXPECT_EQ(rawValue(CueShortcutAction::pause), "pause");
}

TEST(CueShortcut, json)
{
    const CueShortcut shortcut{40, "k", 0x120000};
    EXPECT_EQ(compact(toJson(shortcut)), R"({"key":"k","keyCode":40,"modifiers":1179648})");
    auto back =
        fromJson<CueShortcut>(parseJson(R"({"key":"k","keyCode":40,"modifiers":1179648,"x":0})"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back.value(), shortcut);
    auto missing = fromJson<CueShortcut>(parseJson(R"({"key":"k","keyCode":40})"));
    ASSERT_TRUE(missing.isError());
    EXPECT_EQ(missing.error().path, "modifiers");
    EXPECT_TRUE(
        fromJson<CueShortcut>(parseJson(R"({"key":"k","keyCode":-1,"modifiers":0})")).isError());
    EXPECT_TRUE(
        fromJson<CueShortcut>(parseJson(R"({"key":"k","keyCode":4294967296,"modifiers":0})"))
            .isError());
    EXPECT_TRUE(
        fromJson<CueShortcut>(parseJson(R"({"key":1,"keyCode":4,"modifiers":0})")).isError());
}
