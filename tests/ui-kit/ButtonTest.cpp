/*
 * Renders PinwellButton in its primary and secondary styles over black and reads single pixels
 * back as grey levels from 0 to 255, so a translucent fill shows up as its level times its
 * opacity. Most tests put the button in a test::Host, send pointer, key or focus input, and then
 * compare a pixel or a click count. State changes between two renders, so a level has to be read
 * after the input it should reflect. The size and language tests need no window and ask the button
 * directly.
 */
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellPalette.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "UiKitTestSupport.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

using namespace pinwell;
using test::greyAt;
using test::levelOverBlack;

namespace {

class Buttons : public test::SharedLanguageTest {};

// A point on the fill, clear of the label.
int fillAt(QWidget* button)
{
    // Each call renders anew, so the result is the look at the moment of the call.
    const QImage image = test::renderOnBlack(button);
    // x = 4 lies in the padding: the styles add 32 and 24 pixels to the label width, so a centred
    // label starts 16 or 12 pixels in. Half the height keeps the point away from the rounded
    // corners.
    return greyAt(image, 4, button->height() / 2);
}

} // namespace

TEST_F(Buttons, TakeTheirLabelWidthPlusPaddingAndAreThirtyTwoHigh)
{
    PinwellButton primary(LanguageStore::shared(), "Save", PinwellPrimaryButtonStyle{});
    PinwellButton secondary(LanguageStore::shared(), "Save", PinwellSecondaryButtonStyle{});
    // The expected width is measured with the button's own font and the localized label, so the
    // test does not depend on which font is installed.
    const qreal text = QFontMetricsF(windowTextFont(PinwellTextStyle::navigation, std::nullopt,
                                                    LanguageStore::shared()))
                           .horizontalAdvance(LanguageStore::localized("Save"));
    EXPECT_EQ(primary.sizeHint().height(), 32);
    EXPECT_EQ(secondary.sizeHint().height(), 32);
    // sizeHint() is in whole pixels while the measured text is fractional, hence the tolerance of
    // 1.
    EXPECT_NEAR(primary.sizeHint().width(), text + 32, 1.0);
    EXPECT_NEAR(secondary.sizeHint().width(), text + 24, 1.0);
}

TEST_F(Buttons, PrimaryIsWhiteAndGreyWhilePressedWithRoundedCorners)
{
    auto* button =
        new PinwellButton(LanguageStore::shared(), "Continue", PinwellPrimaryButtonStyle{});
    test::Host host(button);
    EXPECT_EQ(fillAt(button), 255);
    const QImage image = test::renderOnBlack(button);
    EXPECT_EQ(greyAt(image, 0, 0), 0); // outside the rounded corner
    // Row 16 is the middle of the 32-pixel height, where the fill reaches the outermost column.
    EXPECT_EQ(greyAt(image, 0, 16), 255);

    // There is no hover look.
    QTest::mouseMove(button, QPoint(5, 16));
    // Give the move time to take effect; otherwise an unchanged fill would prove nothing about
    // hovering.
    test::settle();
    EXPECT_EQ(fillAt(button), 255);

    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 16));
    // 0.82 * 255 = 209.1, so the pressed level is 209.
    EXPECT_EQ(fillAt(button), qRound(0.82 * 255));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 16));
    EXPECT_EQ(fillAt(button), 255);
}

TEST_F(Buttons, SecondaryFillFollowsPressHoverAndEnabledInThatOrder)
{
    auto* button =
        new PinwellButton(LanguageStore::shared(), "Cancel", PinwellSecondaryButtonStyle{true});
    test::Host host(button);
    EXPECT_EQ(fillAt(button), 42);

    QTest::mouseMove(button, QPoint(5, 16));
    test::settle();
    // Stop here if the hover did not register, because the levels below depend on it.
    ASSERT_TRUE(button->isHovering());
    EXPECT_EQ(fillAt(button), 50);

    // Pressed wins over hovered.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 16));
    EXPECT_EQ(fillAt(button), 36);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 16));

    // Disabled under the pointer: the rest fill, dimmed as a whole.
    button->setEnabled(false);
    // Disabling leaves the hover flag set, so the next level shows that the hover fill gives way
    // to the disabled look rather than that the pointer was lost.
    EXPECT_TRUE(button->isHovering());
    // The rest fill reads 42 over black, so at 0.42 opacity the level is close to 42 * 0.42 =
    // 17.6.
    EXPECT_EQ(fillAt(button), levelOverBlack(PinwellPalette::controlFill(), 0.42));

    // The button is still disabled here: the flag must clear when the pointer leaves even then.
    QTest::mouseMove(host.window(), QPoint(2, 2));
    test::settle();
    EXPECT_FALSE(button->isHovering());
}

TEST_F(Buttons, SecondaryWithoutHoverFillKeepsTheRestFill)
{
    auto* button =
        new PinwellButton(LanguageStore::shared(), "Cancel", PinwellSecondaryButtonStyle{false});
    test::Host host(button);
    QTest::mouseMove(button, QPoint(5, 16));
    test::settle();
    // The flag is tracked whether or not the style has a hover fill; a level of 42 only means
    // something while it is set.
    ASSERT_TRUE(button->isHovering());
    EXPECT_EQ(fillAt(button), 42);
}

TEST_F(Buttons, DisabledPrimaryShowsAtReducedOpacityAndIgnoresClicks)
{
    auto* button =
        new PinwellButton(LanguageStore::shared(), "Continue", PinwellPrimaryButtonStyle{});
    test::Host host(button);
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    button->setEnabled(false);
    // 0.42 * 255 = 107.1, so white dims to 107.
    EXPECT_EQ(fillAt(button), qRound(0.42 * 255));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 16));
    QTest::keyClick(button, Qt::Key_Space);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(Buttons, SpaceAndReturnActivateOnceEach)
{
    auto* button =
        new PinwellButton(LanguageStore::shared(), "Save", PinwellSecondaryButtonStyle{});
    test::Host host(button);
    // The spy keeps a running total, so each step below must add exactly one; a key that clicked
    // on both press and release would show at once.
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 1);
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 2);
    // The keypad's Enter has a key code of its own, separate from Return.
    QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks.count(), 3);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 16));
    EXPECT_EQ(clicks.count(), 4);
}

// A window's Return shortcut (a default action) stays with the window unless the person moved the
// focus to a button with the keyboard: then Return presses the button they can see focused.
TEST_F(Buttons, ReturnPressesTheKeyboardFocusedButtonBeforeTheWindowsDefaultAction)
{
    auto* button =
        new PinwellButton(LanguageStore::shared(), "Back", PinwellSecondaryButtonStyle{});
    test::Host host(button);
    // A shortcut with window context fires only while its window is active.
    host.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.window()));
    auto* defaultAction = new QShortcut(QKeySequence(Qt::Key_Return), host.window());
    defaultAction->setContext(Qt::WindowShortcut);
    QSignalSpy defaults(defaultAction, &QShortcut::activated);
    QSignalSpy clicks(button, &QAbstractButton::clicked);

    // Both counts are running totals over the loop, not the result of one case.
    struct Case {
        Qt::FocusReason reason;
        int clicks;
        int defaults;
    };
    // Focus by Tab and Backtab adds a click each, while the other two reasons add a default action
    // each: 0/1, 1/1, 2/1, 2/2.
    for (const Case& c : {Case{Qt::OtherFocusReason, 0, 1}, Case{Qt::TabFocusReason, 1, 1},
                          Case{Qt::BacktabFocusReason, 2, 1}, Case{Qt::MouseFocusReason, 2, 2}}) {
        // setFocus() does nothing on a widget that already has the focus, so without this the new
        // reason would never reach the button.
        button->clearFocus();
        button->setFocus(c.reason);
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_EQ(clicks.count(), c.clicks) << c.reason;
        EXPECT_EQ(defaults.count(), c.defaults) << c.reason;
    }
}

TEST_F(Buttons, AClickOutsideTheRoundedCornerMisses)
{
    auto* button =
        new PinwellButton(LanguageStore::shared(), "Save", PinwellSecondaryButtonStyle{});
    test::Host host(button);
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    // The point is inside the widget's rectangle but outside its rounded shape.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(Buttons, ShowAFocusRingOnlyForKeyboardFocus)
{
    auto* button =
        new PinwellButton(LanguageStore::shared(), "Save", PinwellSecondaryButtonStyle{});
    test::Host host(button);
    host.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.window()));
    // The top row at mid-width, before the test sets any focus, is the baseline for both cases
    // below.
    const int edge = greyAt(test::renderOnBlack(button), button->width() / 2, 0);

    button->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(button->hasKeyboardFocus());
    EXPECT_EQ(greyAt(test::renderOnBlack(button), button->width() / 2, 0), edge);

    button->clearFocus();
    button->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(button->hasKeyboardFocus());
    // A margin of 40 levels asks for a clearly visible ring, not a rounding difference.
    EXPECT_GT(greyAt(test::renderOnBlack(button), button->width() / 2, 0), edge + 40);
}

TEST_F(Buttons, TitleAndAccessibleNameFollowTheLanguage)
{
    PinwellButton button(LanguageStore::shared(), "Settings", PinwellSecondaryButtonStyle{});
    EXPECT_EQ(button.text(), "Settings");
    // Taken before the switch, so the comparison shows that the size hint is worked out again for
    // the longer German word.
    const int englishWidth = button.sizeHint().width();
    choose(AppLanguage::de);
    EXPECT_EQ(button.text(), "Einstellungen");
    EXPECT_GT(button.sizeHint().width(), englishWidth);
    choose(AppLanguage::ar);
    EXPECT_EQ(button.text(), "الإعدادات");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name), "الإعدادات");
    EXPECT_EQ(accessible->role(), QAccessible::Button);

    // The language is still Arabic: turning localization off brings back the title as it was
    // passed in.
    button.setLocalizesTitle(false);
    EXPECT_EQ(button.text(), "Settings");
}
