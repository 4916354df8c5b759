/*
 * Tests a drop-down control that shows one value on a button and opens a list of options, judging
 * it by its properties, by grey levels of its rendered pixels and by what the accessibility tree
 * reports. The tests share a fixture with a language store, and several build the control before
 * switching language, so they also prove that a live control follows the switch. Sampled pixel
 * positions assume a button of 190 by 32, so a resize comes before them. Waits for exposure or
 * settling come before reading anything that depends on window events.
 */
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellSelectionMenu.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "Pinwell/ui-kit/PlainToolTip.h"
#include "UiKitTestSupport.h"

#include <QAccessible>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using namespace pinwell;
using test::greyAt;
using test::levelOverBlack;

namespace {

class SelectionMenus : public test::LanguageTest {
protected:
    // The options carry the values 0, 1 and 2 in row order, so with this menu a selection number
    // is also a row index. The raw pointer has no owner yet; each caller hands it to a test::Host.
    PinwellSelectionMenu* makeMenu(const QString& value = "Smooth", bool localizes = true)
    {
        return new PinwellSelectionMenu(store, "Notch animation", value, localizes,
                                        {{"Smooth", 0}, {"Gentle spring", 1}, {"Bouncy", 2}});
    }
    // Reads the button's face 4 pixels from the left, inside the 12-pixel padding where no text is
    // drawn, and at half of the 32-pixel height. Callers must resize the menu first.
    int fill(PinwellSelectionMenu* menu) { return greyAt(test::renderOnBlack(menu), 4, 16); }
    int ring(PinwellSelectionMenu* menu)
    {
        // The top pixel row at mid-width, x = 95 for a 190-pixel menu, lies on the edge and away
        // from the corners.
        return greyAt(test::renderOnBlack(menu), menu->width() / 2, 0);
    }
};

// A QRect's bottom() and right() are its last inner pixels, so the inclusive loops cover it
// exactly: QRect(168, 11, 10, 10) reads x 168 to 177 and y 11 to 20. An empty area gives 0.
int brightestIn(const QImage& image, const QRect& area)
{
    int best = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, greyAt(image, x, y));
    return best;
}

} // namespace

TEST_F(SelectionMenus, ShowTheLookedUpValueOrTheValueAsGiven)
{
    // The three cases differ in the last flag and in whether the catalog knows the value: a known
    // key is translated, a value marked as not localized is left alone even though the same key
    // exists, and an unknown key falls back to itself.
    PinwellSelectionMenu localized(store, "Language", "Settings", true);
    PinwellSelectionMenu verbatim(store, "Language", "Settings", false);
    PinwellSelectionMenu untranslated(store, "Language", "Nothing like a key", true);
    choose(AppLanguage::ar);
    EXPECT_EQ(localized.displayText(), "الإعدادات");
    EXPECT_EQ(verbatim.displayText(), "Settings");
    EXPECT_EQ(untranslated.displayText(), "Nothing like a key");
}

TEST_F(SelectionMenus, LookLikeASecondaryButtonWithAHoverRingOnlyWhenEnabled)
{
    auto* menu = makeMenu();
    test::Host host(menu, QSize(260, 80));
    menu->resize(190, 32);
    EXPECT_EQ(menu->sizeHint().height(), 32);
    EXPECT_EQ(fill(menu), 42);
    // The resting edge is kept as a baseline, because the ring is translucent white and its grey
    // level depends on what lies beneath it.
    const int restEdge = ring(menu);
    EXPECT_EQ(menu->ringColor(), PinwellPalette::clear());

    QTest::mouseMove(menu, QPoint(30, 16));
    test::settle();
    EXPECT_EQ(fill(menu), 50);
    EXPECT_EQ(menu->ringColor(), PinwellPalette::whiteAlpha12());
    EXPECT_GT(ring(menu), restEdge);

    // The pointer leaves before the menu is disabled, so the next move enters a control that is
    // already disabled instead of leaving an old hover state in place.
    QTest::mouseMove(host.window(), QPoint(2, 2));
    menu->setEnabled(false);
    QTest::mouseMove(menu, QPoint(30, 16));
    test::settle();
    // Disabled under the pointer: no ring, but the chrome's own hover fill.
    EXPECT_FALSE(menu->hoverRingShown());
    EXPECT_EQ(menu->ringColor(), PinwellPalette::clear());
    EXPECT_EQ(fill(menu), 50);
}

TEST_F(SelectionMenus, KeyboardFocusShowsTheGreyRingWhetherOrNotHovered)
{
    auto* menu = makeMenu();
    test::Host host(menu, QSize(260, 80));
    menu->resize(190, 32);
    host.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.window()));
    // The window hands its only control focus on activation, which shows no ring.
    EXPECT_EQ(menu->ringColor(), PinwellPalette::clear());
    // The menu already holds focus from the activation, and asking again for focus it has would
    // deliver no new reason. It must lose focus first for the Tab reason to count.
    menu->clearFocus();
    menu->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(menu->ringColor(), PinwellPalette::grey500());
    QTest::mouseMove(menu, QPoint(30, 16));
    test::settle();
    EXPECT_EQ(menu->ringColor(), PinwellPalette::grey500());
    // The pointer is still over the menu, so the edge is compared with the brighter hover fill,
    // and the margin of 20 levels keeps a barely visible ring from passing.
    EXPECT_GT(ring(menu), fill(menu) + 20);

    // Focus from a click shows no ring.
    menu->clearFocus();
    menu->setFocus(Qt::MouseFocusReason);
    // The hover ring, not a clear one, is expected here because the pointer has not moved away
    // since the Tab check.
    EXPECT_EQ(menu->ringColor(), PinwellPalette::whiteAlpha12());
}

TEST_F(SelectionMenus, ALongValueStaysOnOneLineAndKeepsTheChevron)
{
    // The value is not among the options and is not localized, so its full length reaches the
    // drawing code whatever the catalog holds.
    auto* menu = makeMenu("A very long choice that cannot possibly fit in the control", false);
    test::Host host(menu, QSize(260, 80));
    menu->resize(190, 32);
    const QImage image = test::renderOnBlack(menu);
    // The chevron: 10 pixels wide, 12 from the trailing edge.
    EXPECT_GT(brightestIn(image, QRect(190 - 12 - 10, 11, 10, 10)), 100);
    // Nothing is drawn in the 10-pixel gap between the text and the chevron.
    EXPECT_LT(brightestIn(image, QRect(190 - 12 - 10 - 9, 4, 8, 24)), 60);

    // Mirroring puts the chevron at the left: the same 12-pixel margin now counts from x = 0, so
    // it covers x 12 to 21 instead of 168 to 177.
    host.window()->setLayoutDirection(Qt::RightToLeft);
    const QImage mirrored = test::renderOnBlack(menu);
    EXPECT_GT(brightestIn(mirrored, QRect(12, 11, 10, 10)), 100);
}

// The control asks for the width of its longest option whatever is chosen, so no choice is cut
// ("Follow the system language" in the settings) and the width stays from choice to choice;
// in a language with longer words it asks for more.
TEST_F(SelectionMenus, AskForTheWidthOfTheLongestOption)
{
    PinwellSelectionMenu menu(store, "Language", "English", false,
                              {{"Follow the system language", 0}, {"English", 1, false}});
    // Measures with the text style and store the control is expected to use. The font is asked for
    // again after the switch to German, since it is looked up through the store and may differ by
    // language.
    const QFontMetricsF metrics(windowTextFont(PinwellTextStyle::navigation, std::nullopt, store));
    const qreal chrome = 12 + 10 + 10 + 12; // padding, gap, chevron, padding
    EXPECT_GE(menu.sizeHint().width(),
              metrics.horizontalAdvance("Follow the system language") + chrome);
    // This is the width while the program is in English, taken with the short option shown;
    // showing the longest one must not change it.
    const int english = menu.sizeHint().width();
    menu.setValue("Follow the system language");
    EXPECT_EQ(menu.sizeHint().width(), english);
    choose(AppLanguage::de);
    const QString german = store.lookup("Follow the system language");
    EXPECT_GE(menu.sizeHint().width(),
              QFontMetricsF(windowTextFont(PinwellTextStyle::navigation, std::nullopt, store))
                      .horizontalAdvance(german) +
                  chrome);
}

// The options open in the program's dark menu, the current one checked.
TEST_F(SelectionMenus, OpenInTheProgramsDarkMenu)
{
    auto* menu = makeMenu();
    menu->setSelection(1);
    test::Host host(menu, QSize(260, 80));
    menu->openMenu();
    QMenu* popup = menu->openedMenu();
    ASSERT_NE(popup, nullptr);
    EXPECT_LT(popup->palette().color(QPalette::Window).lightness(), 64);
    EXPECT_GT(popup->palette().color(QPalette::WindowText).lightness(), 200);
    EXPECT_TRUE(popup->actions()[1]->isChecked());
    // The popup must be on screen before it is grabbed, or the pixel read below could come from a
    // menu not yet laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    const QImage shown = popup->grab().toImage();
    EXPECT_LT(qGray(shown.pixel(shown.width() / 2, 2)), 80) << "a dark face";
    popup->close();
}

// In a right-to-left language each row reads from the right: its text starts at the menu's
// right end, after the mark of the current choice, whatever script the text is in. A control its
// owner keeps left to right (values shown as written) lists them from the left instead.
TEST_F(SelectionMenus, RowsReadFromTheRightInARightToLeftLanguage)
{
    for (const bool keptLeftToRight : {false, true}) {
        SCOPED_TRACE(keptLeftToRight ? "kept left to right" : "following the language");
        auto* menu = new PinwellSelectionMenu(store, "Language", "English", false,
                                              {{"Settings", 1}, {"English", 2, false}});
        // Here the values 1 and 2 are not row indexes: selection 2 is the second row, "English",
        // so the check mark sits beside an untranslated option.
        menu->setSelection(2);
        test::Host host(menu, QSize(260, 80));
        choose(AppLanguage::ar);
        // Set after the language switch, so the owner's own direction is the last word before the
        // menu opens.
        if (keptLeftToRight)
            menu->setLayoutDirection(Qt::LeftToRight);
        menu->setMinimumWidth(240);
        menu->openMenu();
        QMenu* popup = menu->openedMenu();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        const QImage shown = popup->grab().toImage();
        for (QAction* action : popup->actions()) {
            const QRect row = popup->actionGeometry(action);
            // The bounds start crossed, so the first bright pixel pulls both in. In a row from 0
            // to 239 with no bright pixel they stay at 239 and 0, and the assertion below reports
            // an empty row.
            int left = row.right();
            int right = row.left();
            // Two pixel rows are skipped at the top and two at the bottom, which keeps the row's
            // borders out of the measurement.
            for (int y = row.top() + 2; y < row.bottom() - 1; ++y)
                for (int x = row.left(); x <= row.right(); ++x)
                    if (qGray(shown.pixel(x, y)) > 140) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            const std::string text = action->text().toStdString();
            ASSERT_LT(left, right) << text << " shows nothing";
            if (keptLeftToRight) {
                // All ink must stay in the left half and begin within 40 pixels of the row's left
                // end; the other branch mirrors both limits.
                EXPECT_LT(right, row.center().x()) << text << " ends at the right";
                EXPECT_LT(left, row.left() + 40) << text;
            } else {
                EXPECT_GT(left, row.center().x()) << text << " starts at the left";
                EXPECT_GT(right, row.right() - 40) << text;
            }
        }
        popup->close();
        // Back to English, so the second pass also builds its menu before the switch to Arabic.
        choose(AppLanguage::en);
    }
}

TEST_F(SelectionMenus, ChoosingAnOptionWritesTheSelectionButNotTheShownValue)
{
    auto* menu = makeMenu();
    menu->setSelection(0);
    test::Host host(menu, QSize(260, 80));
    menu->resize(190, 32);
    // Attached after the initial selection, so the count covers only what the person chooses.
    QSignalSpy chosen(menu, &PinwellSelectionMenu::selectionChanged);

    QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(30, 16));
    QMenu* popup = menu->openedMenu();
    ASSERT_NE(popup, nullptr);
    const QList<QAction*> actions = popup->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[1]->text(), "Gentle spring");
    EXPECT_TRUE(actions[0]->isChecked());
    EXPECT_FALSE(actions[1]->isChecked());
    actions[2]->trigger();
    // Triggering an action directly does not close a QMenu as a real click would, so the test
    // closes it.
    popup->close();
    test::settle();

    EXPECT_EQ(menu->selection(), 2);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0], 2);
    // The owner decides what is shown: the button keeps "Smooth" until setValue is called, even
    // though the selection is already 2.
    EXPECT_EQ(menu->displayText(), "Smooth");
    menu->setValue("Bouncy");
    EXPECT_EQ(menu->displayText(), "Bouncy");
}

// A screen reader presses an option through its accessible action: it is chosen and the menu
// closes, as after a click.
TEST_F(SelectionMenus, AnOptionPressedByAssistiveTechnologyClosesTheMenu)
{
    auto* menu = makeMenu();
    menu->setSelection(0);
    test::Host host(menu, QSize(260, 80));
    menu->resize(190, 32);
    menu->openMenu();
    // Closing may destroy the popup or only hide it. The QPointer turns null in the first case, so
    // the check after the press is valid in both.
    QPointer<QMenu> popup = menu->openedMenu();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(popup.data());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childCount(), 3);
    QAccessibleInterface* option = list->child(1);
    ASSERT_NE(option->actionInterface(), nullptr);
    option->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    test::settle();

    EXPECT_EQ(menu->selection(), 1);
    EXPECT_TRUE(popup.isNull() || !popup->isVisible());
    EXPECT_EQ(menu->openedMenu(), nullptr);
}

TEST_F(SelectionMenus, OpenFromTheKeyboardWithTranslatedOptions)
{
    auto* menu = new PinwellSelectionMenu(store, "Language", "English", false,
                                          {{"Settings", 1}, {"English", 2, false}});
    test::Host host(menu, QSize(260, 80));
    choose(AppLanguage::ar);
    menu->setFocus(Qt::TabFocusReason);
    // Space and Return must each open the menu. The first popup is closed and settled in between,
    // so the second check cannot be met by the old one.
    QTest::keyClick(menu, Qt::Key_Space);
    ASSERT_NE(menu->openedMenu(), nullptr);
    EXPECT_EQ(menu->openedMenu()->actions()[0]->text(), "الإعدادات");
    EXPECT_EQ(menu->openedMenu()->actions()[1]->text(), "English");
    EXPECT_EQ(menu->openedMenu()->layoutDirection(), Qt::RightToLeft);
    menu->openedMenu()->close();
    test::settle();
    EXPECT_EQ(menu->openedMenu(), nullptr);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_NE(menu->openedMenu(), nullptr);
    menu->openedMenu()->close();
}

// A screen reader reads the title and the value in the chosen language, as they are shown.
TEST_F(SelectionMenus, TellAssistiveTechnologyTheTitleAndValueInTheLanguage)
{
    PinwellSelectionMenu menu(store, "Language", "Settings", true);
    PinwellSelectionMenu verbatim(store, "Language", "English", false);
    choose(AppLanguage::ar);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&menu);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::ButtonMenu);
    EXPECT_EQ(accessible->text(QAccessible::Name), store.lookup("Language"));
    // A lookup that finds nothing returns its key, so without this line the check above would pass
    // even if the title had no Arabic entry.
    EXPECT_NE(accessible->text(QAccessible::Name), "Language");
    EXPECT_EQ(accessible->text(QAccessible::Value), store.lookup("Settings"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&verbatim)->text(QAccessible::Value),
              "English");
    EXPECT_EQ(menu.toolTip(), plainToolTip(store.lookup("Settings")));
}
