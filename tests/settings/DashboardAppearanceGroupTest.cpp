/*
 * Checks the controls that change the dashboard's look: the slider and default button for the card
 * text size, and the slider for the backdrop's opacity. The tests move or click the real controls
 * in an opened settings view and then compare the stored preference, the text shown beside the
 * slider and the value given to a screen reader, which must agree. The text size is kept in the
 * preferences, while the opacity lives in the shared appearance object. Changes in the other
 * direction are made on the model, and the controls have to follow.
 */
#include "SettingsFixture.h"

#include "Pinwell/settings/DashboardCardTextSizeSettings.h"
#include "Pinwell/settings/SettingsSlider.h"
#include "Pinwell/settings/SettingsSliderRow.h"
#include "Pinwell/ui-kit/PinwellButton.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

namespace pinwell::test {
namespace {

TEST(CardTextSize, aSliderValueBecomesWholePointsWithinTheRange)
{
    // Halves round up, so 12.5 gives 13 and 12.49 gives 12. Values outside 9 to 28 are clamped, so
    // 8 gives 9 and 30 gives 28. NAN and INFINITY fall back to the default 13; infinity is not
    // clamped to 28.
    const std::pair<double, double> cases[] = {{12.5, 13}, {12.49, 12}, {9.4, 9},  {8, 9},
                                               {30, 28},   {27.6, 28},  {NAN, 13}, {INFINITY, 13}};
    for (const auto& [value, points] : cases)
        EXPECT_EQ(DashboardCardTextSizeSettings::points(value), points) << value;
}

struct DashboardAppearanceGroup : SettingsFixture {
    // Looks the group up on each call and dereferences the result unchecked, so open() has to run
    // first.
    DashboardCardTextSizeSettings& group() const
    {
        return *view->findChild<DashboardCardTextSizeSettings*>();
    }
};

TEST_F(DashboardAppearanceGroup, theDefaultButtonReturnsToThirteenPoints)
{
    open();
    PinwellButton* reset = group().row().resetButton();
    ASSERT_NE(reset, nullptr);
    EXPECT_FALSE(reset->isEnabled());
    EXPECT_EQ(group().shownSize(), "13 pt");
    // 14.2 lies between two whole sizes and must be stored as 14, with both texts showing the
    // rounded size.
    group().slider().moveTo(14.2);
    EXPECT_EQ(controller.preferences->dashboardCardTextSize().points, 14);
    EXPECT_EQ(group().shownSize(), "14 pt");
    EXPECT_EQ(group().slider().accessibleValue(), "14 pt");
    EXPECT_TRUE(reset->isEnabled());
    QTest::mouseClick(reset, Qt::LeftButton);
    EXPECT_EQ(controller.preferences->dashboardCardTextSize().points, 13);
    EXPECT_DOUBLE_EQ(group().slider().doubleValue(), 13);
    EXPECT_EQ(group().shownSize(), "13 pt");
    EXPECT_FALSE(reset->isEnabled());
}

TEST_F(DashboardAppearanceGroup, aNamedPresetShowsItsPointsAndArabicUsesItsDigits)
{
    // The preset is set before open(), so the first text the page shows must already come from it.
    // The result of fromStoredText() is dereferenced, so the word has to be one it knows.
    controller.preferences->setDashboardCardTextSize(
        *DashboardCardTextSize::fromStoredText("larger"));
    open();
    EXPECT_EQ(group().shownSize(), "15 pt");
    EXPECT_TRUE(group().row().resetButton()->isEnabled());
    controller.preferences->setAppLanguage(AppLanguage::ar);
    // Lets queued events run, so that the texts are read after the page has taken up the new
    // language.
    QCoreApplication::processEvents();
    // Looks just for the Arabic digits of 15, which leaves the translated unit and its position
    // open.
    EXPECT_TRUE(group().shownSize().contains(QString::fromUtf8("١٥")))
        << group().shownSize().toStdString();
    EXPECT_EQ(group().slider().accessibleValue(), group().shownSize());
}

// A wheel turned over `widget`, passed on to its parents while none takes it, as the
// application passes on a wheel event that comes from the desktop.
void turnWheelOver(QWidget& widget)
{
    // Starts at the middle of the widget, in its own coordinates.
    QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    for (QWidget* receiver = &widget; receiver; receiver = receiver->parentWidget()) {
        // An angle delta of -120 is one ordinary wheel step downwards.
        QWheelEvent wheel(at, receiver->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // A new event counts as accepted. Clearing the flag first makes isAccepted() tell whether
        // the receiver really took the wheel.
        wheel.ignore();
        QApplication::sendEvent(receiver, &wheel);
        if (wheel.isAccepted())
            return;
        // Restates the point in the parent's coordinates before the loop moves up, so the pointer
        // stays at the same place on the screen.
        at = receiver->mapToParent(at);
    }
}

// Scrolling the page with the pointer over a slider moves the page, not the setting; once the
// person has chosen the slider, the wheel changes it.
TEST_F(DashboardAppearanceGroup, theWheelScrollsThePageOverASliderWithoutFocus)
{
    open();
    view->resize(820, 420);
    QCoreApplication::processEvents();
    SettingsSlider& slider = group().slider();
    QScrollBar* scroll = view->pageArea().verticalScrollBar();
    // The low window makes the page taller than its view. With no scroll range the later check for
    // a moved page could not pass.
    ASSERT_GT(scroll->maximum(), 0);
    turnWheelOver(slider);
    EXPECT_EQ(controller.preferences->dashboardCardTextSize().points, 13);
    EXPECT_DOUBLE_EQ(slider.doubleValue(), 13);
    EXPECT_GT(scroll->value(), 0);

    // A widget has the focus just while its window is active, so the window is activated before
    // the slider is focused.
    view->activateWindow();
    slider.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(slider.hasFocus());
    const int scrolled = scroll->value();
    turnWheelOver(slider);
    // The size of a wheel step is left open; what counts is that the setting moved and the page
    // stayed where it was.
    EXPECT_NE(controller.preferences->dashboardCardTextSize().points, 13);
    EXPECT_EQ(scroll->value(), scrolled);
}

// The opacity of the dashboard's backdrop changes the shared look at once and is never stored.
TEST_F(DashboardAppearanceGroup, theBackgroundOpacitySliderSetsTheDashboardsLook)
{
    open();
    auto* slider = view->findChild<SettingsSlider*>("BackgroundOpacity");
    auto* text = view->findChild<QLabel*>("BackgroundOpacityText");
    ASSERT_TRUE(slider && text);
    EXPECT_EQ(text->text(), "100%");
    EXPECT_EQ(slider->accessibleLabel(), "Dashboard background opacity");
    // 0.5 lies below the range and is held at 65%, and 0.67 passes unchanged. The 1.0 comes last
    // because the check after the loop expects the look to be left there.
    const std::pair<double, const char*> ends[] = {{0.5, "65%"}, {0.67, "67%"}, {1.0, "100%"}};
    for (const auto& [value, shown] : ends) {
        slider->moveTo(value);
        EXPECT_EQ(text->text(), shown) << value;
        EXPECT_EQ(slider->accessibleValue(), shown);
    }
    EXPECT_EQ(dashboardAppearance.backgroundOpacity(), 1.0);
    slider->moveTo(0.65);
    EXPECT_DOUBLE_EQ(dashboardAppearance.backgroundOpacity(), 0.65);
    EXPECT_FALSE(controller.defaults->contains("dashboardBackgroundOpacity"));
    // The opposite direction: the look is changed directly, and the slider and its text must
    // follow without a call to either.
    dashboardAppearance.setBackgroundOpacity(0.8);
    EXPECT_EQ(text->text(), "80%") << "the slider follows the shared look";
    EXPECT_DOUBLE_EQ(slider->doubleValue(), 0.8);

    // Each language writes its percentages: German and French with a space, Arabic in its own
    // digits and percent sign.
    const std::pair<AppLanguage, const char*> languages[] = {{AppLanguage::de, "80\u00a0%"},
                                                             {AppLanguage::fr, "80\u00a0%"},
                                                             {AppLanguage::ar, "٨٠٪\u061c"}};
    // The German and French texts have a no-break space before the sign, and the Arabic one ends
    // in an invisible Arabic letter mark. A plain space or an absent mark would fail the
    // comparison.
    for (const auto& [language, shown] : languages) {
        controller.preferences->setAppLanguage(language);
        QCoreApplication::processEvents();
        EXPECT_EQ(text->text(), QString::fromUtf8(shown)) << rawValue(language).toStdString();
        EXPECT_EQ(slider->accessibleValue(), QString::fromUtf8(shown));
    }
}

} // namespace
} // namespace pinwell::test
