/*
 * Checks the group that sets the text size of dashboard cards, from the rounding of slider values
 * to the stored preference and the texts shown. The fixture finds the group in the opened view;
 * the tests then drive its slider and default button, or change the preferences and expect the
 * group to follow.
 */
#include "SettingsFixture.h"

#include "Pinwell/settings/DashboardCardTextSizeSettings.h"
#include "Pinwell/settings/SettingsSlider.h"
#include "Pinwell/settings/SettingsSliderRow.h"
#include "Pinwell/ui-kit/PinwellButton.h"

#include <QTest>
#include <cmath>

namespace pinwell::test {
namespace {

TEST(CardTextSize, aSliderValueBecomesWholePointsWithinTheRange)
{
    // 12.5 rounds up to 13, 30 is clamped to 28 and 8 to 9. A value that is not finite gives the
    // default 13.
    const std::pair<double, double> cases[] = {{12.5, 13}, {12.49, 12}, {9.4, 9},  {8, 9},
                                               {30, 28},   {27.6, 28},  {NAN, 13}, {INFINITY, 13}};
    for (const auto& [value, points] : cases)
        EXPECT_EQ(DashboardCardTextSizeSettings::points(value), points) << value;
}

struct CardTextSizeGroup : SettingsFixture {
    // Valid after open(), since the lookup is dereferenced unchecked.
    DashboardCardTextSizeSettings& group() const
    {
        return *view->findChild<DashboardCardTextSizeSettings*>();
    }
};

TEST_F(CardTextSizeGroup, theDefaultButtonReturnsToThirteenPoints)
{
    open();
    PinwellButton* reset = group().row().resetButton();
    ASSERT_NE(reset, nullptr);
    EXPECT_FALSE(reset->isEnabled());
    EXPECT_EQ(group().shownSize(), "13 pt");
    // Stored as 14, which differs from the default and therefore enables the button.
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

TEST_F(CardTextSizeGroup, aNamedPresetShowsItsPointsAndArabicUsesItsDigits)
{
    controller.preferences->setDashboardCardTextSize(
        *DashboardCardTextSize::fromStoredText("larger"));
    open();
    EXPECT_EQ(group().shownSize(), "15 pt");
    EXPECT_TRUE(group().row().resetButton()->isEnabled());
    // Changed while the page is open, so the texts already shown have to be rewritten.
    controller.preferences->setAppLanguage(AppLanguage::ar);
    QCoreApplication::processEvents();
    EXPECT_TRUE(group().shownSize().contains(QString::fromUtf8("١٥")))
        << group().shownSize().toStdString();
    EXPECT_EQ(group().slider().accessibleValue(), group().shownSize());
}

} // namespace
} // namespace pinwell::test
