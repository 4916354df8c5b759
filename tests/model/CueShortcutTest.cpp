/*
 * Pins the stored form of a keyboard shortcut and its translation for Qt. A shortcut holds a key
 * code, the key's text and a bit mask of modifiers: the code gives the Qt key, the text gives the
 * displayed letter, and the mask gives the Qt modifiers. Equality and hash work on the stored
 * values, so two shortcuts can look the same and still be unequal. The JSON cases check that
 * values out of range are refused.
 */
#include "Pinwell/model/CueShortcut.h"
#include "PlaceFixtures.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;

TEST(CueShortcut, defaults)
{
    const QMap<QString, CueShortcut> defaults = CueShortcut::defaultShortcuts();
    // QMap sorts its keys, so the expected list is alphabetical.
    EXPECT_EQ(defaults.keys(), (QStringList{"capture", "dashboard", "pause", "search"}));
    EXPECT_EQ(defaults["capture"], (CueShortcut{40, "k", 0x120000}));
    EXPECT_EQ(defaults["dashboard"], (CueShortcut{4, "h", 0x120000}));
    EXPECT_EQ(defaults["search"], (CueShortcut{3, "f", 0x120000}));
    EXPECT_EQ(defaults["pause"], (CueShortcut{35, "p", 0x120000}));
    EXPECT_EQ(defaults["capture"].displayString(), "Shift+Super+K");
    // 0x120000 is 0x100000 + 0x20000, the super and shift bits together; 1179648 is the decimal
    // form that the JSON shows.
    EXPECT_EQ(defaults["pause"].modifiers, 1179648u);
}

TEST(CueShortcut, displayAndTheToolkitsModifiers)
{
    const quint64 all =
        CueShortcut::shift | CueShortcut::control | CueShortcut::alt | CueShortcut::super;
    // These two bits may be set in a stored mask but have no counterpart among the expected
    // modifiers, so display and translation must skip them.
    const quint64 capsLock = 0x10000;
    const quint64 function = 0x800000;
    const Qt::KeyboardModifiers allKeys =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    struct Case {
        CueShortcut shortcut;
        QString display;
        Qt::KeyboardModifiers modifiers;
    };
    // The display order is fixed as Ctrl, Alt, Shift, Super, whatever order the bits were combined
    // in. Uppercasing follows Unicode, so one sharp s becomes the two letters SS.
    const Case cases[] = {
        {{40, "k", all}, "Ctrl+Alt+Shift+Super+K", allKeys},
        {{40, "k", all | capsLock | function}, "Ctrl+Alt+Shift+Super+K", allKeys},
        {{40, "k", CueShortcut::super | CueShortcut::shift},
         "Shift+Super+K",
         Qt::MetaModifier | Qt::ShiftModifier},
        {{0, "\u00e9", CueShortcut::alt}, "Alt+\u00c9", Qt::AltModifier},
        {{18, "1", CueShortcut::control}, "Ctrl+1", Qt::ControlModifier},
        {{1, "\u00df", 0}, "SS", Qt::NoModifier},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.shortcut.displayString(), c.display);
        EXPECT_EQ(c.shortcut.qtModifiers(), c.modifiers) << c.display.toStdString();
    }
    CueShortcut plain{40, "k", CueShortcut::super};
    CueShortcut withCaps{40, "k", CueShortcut::super | capsLock};
    // Equality compares the raw mask, so the extra bit makes another shortcut although nothing
    // visible changes.
    EXPECT_NE(plain, withCaps);
    EXPECT_EQ(plain.displayString(), withCaps.displayString());
    EXPECT_EQ(plain.qtModifiers(), withCaps.qtModifiers());
}

// Key codes follow no alphabetical or numeric order, so they need a table: 22 is the digit 6 and
// 23 the digit 5. Code 0 is the A key and must not be taken to mean that no key is set.
TEST(CueShortcut, storedKeyCodesNameTheirKeys)
{
    const struct {
        quint32 keyCode;
        std::optional<Qt::Key> key;
    } cases[] = {
        {40, Qt::Key_K},
        {4, Qt::Key_H},
        {3, Qt::Key_F},
        {35, Qt::Key_P},
        {0, Qt::Key_A},
        {6, Qt::Key_Z},
        {16, Qt::Key_Y},
        {17, Qt::Key_T},
        {29, Qt::Key_0},
        {18, Qt::Key_1},
        {22, Qt::Key_6},
        {23, Qt::Key_5},
        {25, Qt::Key_9},
        {28, Qt::Key_8},
        {0x1E, Qt::Key_BracketRight},
        {0x32, Qt::Key_QuoteLeft},
        {122, Qt::Key_F1},
        {120, Qt::Key_F2},
        {99, Qt::Key_F3},
        {111, Qt::Key_F12},
        {90, Qt::Key_F20},
        {123, Qt::Key_Left},
        {124, Qt::Key_Right},
        {125, Qt::Key_Down},
        {126, Qt::Key_Up},
        // codes of keys outside the table: Return, the gap at 0x0A, Escape, past the keyboard
        {0x24, std::nullopt},
        {0x0A, std::nullopt},
        {0x35, std::nullopt},
        {1000, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ((CueShortcut{c.keyCode, "", CueShortcut::super}.qtKey()), c.key)
            << "key code " << c.keyCode;
}

// The accented letter is stored once as one code point and once as two. Since they compare equal,
// their hashes must agree, or a QSet would not find one through the other.
TEST(CueShortcut, hashFollowsEquality)
{
    CueShortcut composed{14, "\u00e9", CueShortcut::super};
    CueShortcut decomposed{14, QString::fromUtf8("e\u0301"), CueShortcut::super};
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(qHash(composed), qHash(decomposed));
    QSet<CueShortcut> set{composed};
    EXPECT_TRUE(set.contains(decomposed));
}

TEST(CueShortcut, actions)
{
    EXPECT_EQ(fromRawValue<CueShortcutAction>(u"search"), CueShortcutAction::search);
    // Action names are case sensitive, and an unknown name gives an empty result.
    EXPECT_EQ(fromRawValue<CueShortcutAction>(u"Search"), std::nullopt);
    EXPECT_EQ(rawValue(CueShortcutAction::pause), "pause");
}

TEST(CueShortcut, json)
{
    const CueShortcut shortcut{40, "k", 0x120000};
    EXPECT_EQ(compact(toJson(shortcut)), R"({"key":"k","keyCode":40,"modifiers":1179648})");
    // The unknown key "x" is ignored, while each of the three real keys is required.
    auto back =
        fromJson<CueShortcut>(parseJson(R"({"key":"k","keyCode":40,"modifiers":1179648,"x":0})"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back.value(), shortcut);
    auto missing = fromJson<CueShortcut>(parseJson(R"({"key":"k","keyCode":40})"));
    ASSERT_TRUE(missing.isError());
    EXPECT_EQ(missing.error().path, "modifiers");
    // The code must fit an unsigned 32-bit number. 4294967296 is one past the largest, and
    // wrapping it would give 0, the A key, so it has to be an error.
    EXPECT_TRUE(
        fromJson<CueShortcut>(parseJson(R"({"key":"k","keyCode":-1,"modifiers":0})")).isError());
    EXPECT_TRUE(
        fromJson<CueShortcut>(parseJson(R"({"key":"k","keyCode":4294967296,"modifiers":0})"))
            .isError());
    // A number in place of the key text is refused and not converted to "1".
    EXPECT_TRUE(
        fromJson<CueShortcut>(parseJson(R"({"key":1,"keyCode":4,"modifiers":0})")).isError());
}
