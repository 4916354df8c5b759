/*
 * Drives the opening and closing delay sliders of the notch section by mouse, keyboard and
 * accessibility calls, and compares the shown text with what reaches the preferences. The fixture
 * opens the settings view before a test body runs, so the sliders are found in a live widget tree.
 * Data is followed both ways: a moved slider must change the preference, and a changed preference
 * must show on the slider. The preference changes at once but the defaults store is held back, so
 * the drag test has to advance the controller's clock before it reads the store.
 */
#include "SettingsFixture.h"

#include "Pinwell/settings/NotchDelaySlider.h"
#include "Pinwell/settings/NotchInteractionSettings.h"
#include "Pinwell/settings/NotchSettingsPage.h"
#include "Pinwell/settings/SettingsSlider.h"
#include "Pinwell/settings/SettingsWriteThrottle.h"

#include <QAccessible>
#include <QTest>

namespace pinwell::test {
namespace {

struct Delays : SettingsFixture {
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // The section is chosen before open(), so the view comes up on the page that holds the
        // delay group.
        router.setSelection(PinwellSettingsSection::notch);
        open();
    }
    // Looks the group up on every call and dereferences the result directly, so the notch page has
    // to be built by then.
    NotchInteractionSettings& group() const
    {
        return *view->findChild<NotchInteractionSettings*>();
    }
    // Drags the slider's thumb from its left end to `fraction` of its width, as a person would.
    static void drag(SettingsSlider& slider, double fraction)
    {
        const int y = slider.height() / 2;
        QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(2, y));
        // Ten even moves: for a slider 200 wide and a fraction of 0.5 the pointer visits x = 10,
        // 20, up to 100. A fraction of 0 holds it at x = 0, and one above 1 ends past the right
        // edge.
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(&slider, QPoint(int(slider.width() * fraction * step / 10), y));
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(int(slider.width() * fraction), y));
    }
};

TEST_F(Delays, slidersAtTheirEndsStoreTheRangeAndSayItInSeconds)
{
    // Starts away from zero, so that the 0.0 read after the drag can only come from the drag.
    controller.preferences->setHoverOpenDelay(0.4);
    NotchDelaySlider& opening = group().opening();
    drag(opening.slider(), 0);
    EXPECT_EQ(controller.preferences->hoverOpenDelay(), 0.0);
    EXPECT_EQ(opening.valueText(), "0.00s");

    NotchDelaySlider& closing = group().closing();
    EXPECT_EQ(closing.valueText(), "0.18s") << "the default";
    // The pointer ends a fifth of the width beyond the slider, and the value must stop at 2.0.
    drag(closing.slider(), 1.2);
    EXPECT_EQ(controller.preferences->autoCloseDelay(), 2.0);
    EXPECT_EQ(closing.valueText(), "2.00s");
    EXPECT_EQ(closing.slider().accessibleValue(), "2.00 seconds");
    EXPECT_EQ(closing.slider().accessibleLabel(), "Closing delay");

    // Read aloud in full words that agree with the number, not the short unit shown.
    controller.preferences->setAppLanguage(AppLanguage::ar);
    // The language changes while the value stays 2.0. Arabic has a dual form, so "two seconds" is
    // a single word without a digit, and German writes a decimal comma.
    EXPECT_EQ(closing.valueText(), QString::fromUtf8("٢٫٠٠ ث"));
    EXPECT_EQ(closing.slider().accessibleValue(), QString::fromUtf8("ثانيتان"));
    controller.preferences->setAppLanguage(AppLanguage::de);
    EXPECT_EQ(closing.slider().accessibleValue(), "2,00 Sekunden");
}

// A screen reader reads the delay as a number within the slider's range and hears it in words;
// a number it sets is stored as one the person chose.
TEST_F(Delays, anAssistiveToolReadsAndSetsTheDelayAsANumber)
{
    SettingsSlider& closing = group().closing().slider();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&closing);
    ASSERT_NE(accessible, nullptr);
    QAccessibleValueInterface* value = accessible->valueInterface();
    ASSERT_NE(value, nullptr);
    // The interface speaks in seconds, the unit of the preference, so 0.18 is compared without
    // conversion.
    EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), 0.18);
    EXPECT_DOUBLE_EQ(value->minimumValue().toDouble(), 0);
    EXPECT_DOUBLE_EQ(value->maximumValue().toDouble(), 2);
    EXPECT_EQ(accessible->text(QAccessible::Description), "0.18 seconds");

    value->setCurrentValue(1.25);
    EXPECT_DOUBLE_EQ(controller.preferences->autoCloseDelay(), 1.25);
    EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), 1.25);
    EXPECT_EQ(accessible->text(QAccessible::Description), "1.25 seconds");
}

TEST_F(Delays, aValueStoredOutOfRangeShowsAsStoredUntilTheSliderMoves)
{
    controller.preferences->setAutoCloseDelay(5.0);
    NotchDelaySlider& closing = group().closing();
    EXPECT_EQ(closing.valueText(), "5.00s");
    // The thumb can go no further than its maximum, while the text still tells the stored 5.0.
    EXPECT_EQ(closing.slider().value(), closing.slider().maximum());
    EXPECT_EQ(controller.preferences->autoCloseDelay(), 5.0) << "showing it changes nothing";
    // One step down is a real move, so the stored 5.0 must give way to a value from 0 to 2. The
    // size of the step is left open.
    closing.slider().triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_GE(controller.preferences->autoCloseDelay(), 0.0);
    EXPECT_LE(controller.preferences->autoCloseDelay(), 2.0);
}

TEST_F(Delays, theNumberFollowsTheChosenLanguage)
{
    controller.preferences->setAppLanguage(AppLanguage::de);
    QCoreApplication::processEvents();
    EXPECT_EQ(group().closing().valueText(), "0,18 s");
    controller.preferences->setAppLanguage(AppLanguage::ar);
    QCoreApplication::processEvents();
    // The default 0.18 has a 1 in it, so a missing ASCII '1' shows that the digits were replaced.
    EXPECT_FALSE(group().closing().valueText().contains('1')) << "Arabic digits";
}

// In a right-to-left language the slider runs from right to left, as the window does.
TEST_F(Delays, inArabicTheLeftEndIsTheLongestDelay)
{
    controller.preferences->setAppLanguage(AppLanguage::ar);
    QCoreApplication::processEvents();
    SettingsSlider& slider = group().closing().slider();
    // Stops here if the layout is not mirrored, since the positions and keys below would then mean
    // the opposite.
    ASSERT_EQ(slider.layoutDirection(), Qt::RightToLeft);
    const int y = slider.height() / 2;
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(1, y));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(1, y));
    EXPECT_EQ(controller.preferences->autoCloseDelay(), 2.0);
    // The click has left the value at its maximum, so anything below 2.0 is the work of this key.
    QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_LT(controller.preferences->autoCloseDelay(), 2.0) << "the right arrow shortens it";
}

TEST_F(Delays, tabbingOntoASliderDrawsItsOutline)
{
    SettingsSlider& slider = group().opening().slider();
    // A widget gets real keyboard focus only in an active window.
    view->activateWindow();
    slider.setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(slider.focusOutlineShown());
    // Focus has to leave the first slider, because setFocus() on a widget that already has it
    // sends no new focus event with the mouse reason.
    group().closing().slider().setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(slider.focusOutlineShown());
    slider.setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(slider.focusOutlineShown()) << "a click focuses without the outline";
}

// A drag changes the setting at every step (the pill follows at once) while the file is
// written only when the throttle's interval ends.
TEST_F(Delays, aDragWritesTheSettingsFileOnlyAfterTheInterval)
{
    SettingsWriteThrottle& throttle = view->findChild<NotchSettingsPage*>()->writeThrottle();
    int announced = 0;
    QObject::connect(controller.preferences.get(), &PinwellPreferences::hoverOpenDelayChanged,
                     [&] { ++announced; });
    drag(group().opening().slider(), 0.5);
    // The drag makes ten moves; asking for five leaves room for moves that do not change the
    // value.
    EXPECT_GE(announced, 5) << "every step reaches the setting";
    EXPECT_TRUE(controller.defaults->writesHeld());
    EXPECT_TRUE(throttle.isHolding());
    controller.advance(SettingsWriteThrottle::interval);
    EXPECT_FALSE(controller.defaults->writesHeld());
    // A pixel position seldom lands exactly on 0.5, hence the tolerance.
    EXPECT_NEAR(*controller.defaults->doubleValue("preferences.hoverDelay"), 0.5, 0.02);
}

} // namespace
} // namespace pinwell::test
