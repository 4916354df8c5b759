/*
 * Checks the settings rows, group and footnote on their own, without a settings page around them.
 * Each is built directly on a language store and read back through its accessors, its geometry or
 * its accessibility node. Several tests then change the language, text or direction of a living
 * row and expect it to follow. Tests that measure sizes show the widget and process events first,
 * because the layout is settled only then.
 */
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/settings/SettingsFootnote.h"
#include "Pinwell/settings/SettingsGroup.h"
#include "Pinwell/settings/SettingsPickerRow.h"
#include "Pinwell/settings/SettingsSliderRow.h"
#include "Pinwell/settings/SettingsStatusRow.h"
#include "Pinwell/settings/SettingsToggleRow.h"
#include "Pinwell/settings/SettingsValueRow.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "tests/support/EnglishLanguage.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QSlider>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace pinwell {
namespace {

// A new fixture is made for each test, so choosing German in one does not carry over into the
// next.
struct SettingsComponents : ::testing::Test {
    test::EnglishLanguage english;
    // Refers into the member above, which must stay declared first so that it exists when this is
    // bound.
    LanguageStore& language = english.store;
};

TEST_F(SettingsComponents, aSliderRowOffersDefaultOnlyWithAReset)
{
    // An empty callback means no reset button at all, not a disabled one.
    SettingsSliderRow plain(language, QStringLiteral("Background opacity"), {}, false, new QSlider);
    EXPECT_EQ(plain.resetButton(), nullptr);

    int resets = 0;
    // The flag true starts the button disabled. It stays that way until setResetDisabled(false),
    // after which one click runs the callback once.
    SettingsSliderRow resettable(
        language, QStringLiteral("Open delay"), [&resets] { ++resets; }, true, new QSlider);
    ASSERT_NE(resettable.resetButton(), nullptr);
    EXPECT_FALSE(resettable.resetButton()->isEnabled());
    resettable.setResetDisabled(false);
    resettable.resetButton()->click();
    EXPECT_EQ(resets, 1);
}

// A value shown as written keeps its left-to-right order in a right-to-left window; a looked-up
// value follows the window, also after the row changes from one to the other.
TEST_F(SettingsComponents, aPickerRowKeepsAVerbatimValueLeftToRight)
{
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    auto* verbatim = new SettingsPickerRow(language, QStringLiteral("Language"),
                                           QStringLiteral("English"), false, {}, {}, &window);
    // The flag after the value says whether it is looked up: true here and false for the row
    // above.
    auto* localized = new SettingsPickerRow(language, QStringLiteral("Show"),
                                            QStringLiteral("Always"), true, {}, {}, &window);
    EXPECT_EQ(verbatim->menu().layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(localized->menu().layoutDirection(), Qt::RightToLeft);
    // Swaps the two roles on living rows, so each has to give up the direction it was built with.
    verbatim->setLocalizesValue(true);
    localized->setLocalizesValue(false);
    EXPECT_EQ(verbatim->menu().layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(localized->menu().layoutDirection(), Qt::LeftToRight);
    // Turning the window round and back makes Qt pass a direction change down to its children. The
    // row that is now verbatim must keep left to right and not take over the window's last
    // direction.
    window.setLayoutDirection(Qt::LeftToRight);
    window.setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(localized->menu().layoutDirection(), Qt::LeftToRight);
}

// The drop-down is 190 wide; only a choice that would not fit there widens it, and then it is
// wide enough for the choice.
TEST_F(SettingsComponents, aPickerIs190WideUnlessAChoiceWouldNotFit)
{
    const QList<PinwellSelectionMenu::Option> shortChoices{{QStringLiteral("Always"), 0},
                                                           {QStringLiteral("Never"), 1}};
    const QList<PinwellSelectionMenu::Option> longChoice{
        {QStringLiteral("Follow the system language"), 0, false},
        {QStringLiteral("English"), 1, false}};
    for (const auto& [choices, fits] :
         {std::pair(shortChoices, true), std::pair(longChoice, false)}) {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* row = new SettingsPickerRow(language, QStringLiteral("Show"),
                                          QStringLiteral("Always"), true, choices, 0);
        column->addWidget(row);
        // Far wider than 190, so a drop-down that needs more width has room to grow.
        window.resize(504, 60);
        window.show();
        QCoreApplication::processEvents();
        if (fits) {
            EXPECT_EQ(row->menu().width(), 190);
        } else {
            EXPECT_GT(row->menu().width(), 190);
            // Being wider than 190 is not enough, as the text could still be cut; the size hint is
            // what the menu asks for to show its choices.
            EXPECT_GE(row->menu().width(), row->menu().sizeHint().width());
        }
    }
}

TEST_F(SettingsComponents, aValueRowLooksItsValueUpUnlessItIsKept)
{
    language.setSelection(AppLanguage::de);
    // "General" appears twice to show that the flag alone decides: kept, it stays as it is, and
    // looked up in German it becomes "Allgemein". A text with no translation comes back unchanged
    // instead of empty.
    const struct {
        QString value;
        bool preserves;
        QString shown;
    } cases[] = {
        {QStringLiteral("1.4.0 (27)"), true, QStringLiteral("1.4.0 (27)")},
        {QStringLiteral("General"), true, QStringLiteral("General")},
        {QStringLiteral("General"), false, QStringLiteral("Allgemein")},
        {QStringLiteral("No such text anywhere"), false, QStringLiteral("No such text anywhere")}};
    for (const auto& c : cases) {
        SettingsValueRow row(language, QStringLiteral("Version"), c.value, c.preserves);
        EXPECT_EQ(row.shownValue(), c.shown) << c.value.toStdString();
    }
}

TEST_F(SettingsComponents, aLongFootnoteWrapsAndPushesTheRowsBelowDown)
{
    SettingsGroup group(language, QStringLiteral("Writing"));
    // Twenty copies of a 20-character sentence make 400 characters, far too many for one line at a
    // width of 400.
    auto* note = new SettingsFootnote(language,
                                      QString(QStringLiteral("A rather long note. ")).repeated(20));
    auto* below = new SettingsFootnote(language, QStringLiteral("Below"));
    group.addRow(note);
    group.addRow(below);
    // The group gets exactly the height it asks for at this width. If heightForWidth() left the
    // wrapping out, the last row would end below the group's edge and the final check would fail.
    group.resize(400, group.heightForWidth(400));
    group.show();
    QCoreApplication::processEvents();
    EXPECT_GT(note->height(), 3 * note->fontMetrics().height()) << "wrapped, not cut";
    EXPECT_GE(below->geometry().top(), note->geometry().bottom());
    EXPECT_LE(below->geometry().bottom(), group.height());
}

// The rows read the store they were handed: choosing another language there relabels them, and
// another store's choice leaves them alone.
TEST_F(SettingsComponents, rowsFollowTheStoreTheyWereHanded)
{
    // A second store, independent of the fixture's, that no row here is given.
    test::EnglishLanguage other;
    SettingsGroup group(language, QStringLiteral("Language"));
    auto* note = new SettingsFootnote(language, QStringLiteral("General"));
    auto* toggle = new SettingsToggleRow(language, QStringLiteral("Launch Pinwell at login"), {},
                                         {[] { return false; }, {}});
    group.addRow(note);
    group.addRow(toggle);
    const QString englishToggle = toggle->accessibleLabel();

    // The foreign store changes first, while the rows' own store is still English, so a row
    // listening to the wrong one shows up at once.
    other.store.setSelection(AppLanguage::de);
    EXPECT_EQ(note->text(), QStringLiteral("General"));
    EXPECT_EQ(toggle->accessibleLabel(), englishToggle);

    language.setSelection(AppLanguage::de);
    EXPECT_EQ(note->text(), QStringLiteral("Allgemein"));
    // Without this check the next one could pass on an untranslated label, since a failed lookup
    // gives the English text back.
    EXPECT_NE(toggle->accessibleLabel(), englishToggle);
    EXPECT_EQ(toggle->accessibleLabel(),
              language.lookup(QStringLiteral("Launch Pinwell at login")));
}

// A status line is one label for a screen reader: it reads the line's text, in the chosen
// language and after the text changes, and its glyph is not there to be read at all.
TEST_F(SettingsComponents, aStatusRowIsOneLabelWithoutItsGlyph)
{
    QWidget window;
    auto* row = new SettingsStatusRow(language, Hugeicon::warning,
                                      QStringLiteral("Accessibility is off"), true, false, &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(row);
    window.show();
    // The same node is kept to the end, so its name has to be worked out when asked and not fixed
    // when the node was made.
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(row);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->role(), QAccessible::StaticText);
    EXPECT_EQ(node->childCount(), 0);
    EXPECT_EQ(node->text(QAccessible::Name), QStringLiteral("Accessibility is off"));
    QAccessibleInterface* windowNode = QAccessible::queryAccessibleInterface(&window);
    ASSERT_TRUE(windowNode);
    // The row having no children is not enough: the glyph could still be exposed beside it, so the
    // window's own children are searched as well.
    for (int i = 0; i < windowNode->childCount(); ++i)
        EXPECT_NE(windowNode->child(i)->role(), QAccessible::Graphic) << "a glyph is read";

    language.setSelection(AppLanguage::de);
    EXPECT_EQ(node->text(QAccessible::Name),
              language.lookup(QStringLiteral("Accessibility is off")));
    EXPECT_NE(node->text(QAccessible::Name), QStringLiteral("Accessibility is off"));
    // The new text is given in English while German is chosen, so the row has to translate what it
    // is handed and not just store it.
    row->setText(QStringLiteral("Accessibility is on"));
    EXPECT_EQ(node->text(QAccessible::Name),
              language.lookup(QStringLiteral("Accessibility is on")));
}

} // namespace
} // namespace pinwell
