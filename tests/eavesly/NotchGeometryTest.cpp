#include "Eavesly/NotchGeometry.h"
#include "Eavesly/fake/FakeScreenProvider.h"

#include <gtest/gtest.h>

using namespace eavesly;

namespace {

Screen screenWith(double safeAreaTop, std::optional<Rect> left, std::optional<Rect> right)
{
    Screen s = FakeScreenProvider::plainScreen({0, 0, 1512, 982}, "Test", 33);
    s.safeAreaTop = safeAreaTop;
    s.auxiliaryTopLeftArea = left;
    s.auxiliaryTopRightArea = right;
    return s;
}

} // namespace

TEST(ScreenNotch, physicalNotchFromSafeAreaOrEitherAuxiliaryArea)
{
    const Rect area(0, 950, 660, 32);
    const Rect empty(0, 950, 0, 32);
    struct Case {
        double safeAreaTop;
        std::optional<Rect> left, right;
        bool notched;
    } cases[] = {
        {32, std::nullopt, std::nullopt, true}, {0, area, std::nullopt, true},
        {0, std::nullopt, area, true},          {0, empty, empty, false},
        {0, std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(notch_hasPhysicalNotch(screenWith(c.safeAreaTop, c.left, c.right)), c.notched);
}

TEST(ScreenNotch, statusBarHeight)
{
    Screen withTopPanel = FakeScreenProvider::plainScreen({0, 0, 1920, 1080}, "A", 30);
    EXPECT_EQ(notch_statusBarHeight(withTopPanel), 30);

    Screen hiddenTopPanel = FakeScreenProvider::plainScreen({0, 0, 1920, 1080}, "A", 0);
    EXPECT_EQ(notch_statusBarHeight(hiddenTopPanel), 24);

    hiddenTopPanel.safeAreaTop = 32;
    EXPECT_EQ(notch_statusBarHeight(hiddenTopPanel), 32);

    Screen visibleAbove = hiddenTopPanel;
    visibleAbove.visibleFrame.height += 10; // reaching above the frame counts as 0
    EXPECT_EQ(notch_statusBarHeight(visibleAbove), 32);
}

TEST(ScreenNotch, stableIdentifierIsTheDisplayUUIDElseTheFallbackText)
{
    Screen s = FakeScreenProvider::plainScreen({-1440.7, 900.2, 1440.9, 900}, "DELL U2720Q");
    EXPECT_EQ(notch_stableID(s), "fallback-DELL U2720Q-1440x900@-1440,900");

    s.displayUUID = "37D8832A-2D66-02CA-B9F7-8F30A301B230";
    EXPECT_EQ(notch_stableID(s), "37D8832A-2D66-02CA-B9F7-8F30A301B230");
}

TEST(ScreenNotch, preferredDisplayFallsBackToNotchedThenMainThenFirst)
{
    const Screen plainA = FakeScreenProvider::plainScreen({0, 0, 1920, 1080}, "A");
    const Screen plainB = FakeScreenProvider::plainScreen({1920, 0, 1920, 1080}, "B");
    const Screen notched = FakeScreenProvider::notchedScreen({-1512, 0, 1512, 982});

    const ScreenList all{{plainA, notched, plainB}, plainB};
    EXPECT_EQ(notch_preferred(all, notch_stableID(plainA)), plainA);
    // An unknown identifier goes to the notched display even though another one is main.
    EXPECT_EQ(notch_preferred(all, QString("gone")), notched);
    EXPECT_EQ(notch_preferred(all, std::nullopt), notched);

    EXPECT_EQ(notch_preferred(ScreenList{{plainA, plainB}, plainB}, std::nullopt), plainB);
    EXPECT_EQ(notch_preferred(ScreenList{{plainA, plainB}, std::nullopt}, std::nullopt), plainA);
    EXPECT_EQ(notch_preferred(ScreenList{}, std::nullopt), std::nullopt);
}

TEST(NotchGeometry, collapsedHeightSnapsUpToDevicePixels)
{
    EXPECT_DOUBLE_EQ(NotchGeometry::collapsedHeightFor(32.3, 24, 0, 2), 32.5);
    EXPECT_DOUBLE_EQ(NotchGeometry::collapsedHeightFor(32.3, 24, 0, 0), 33);
    EXPECT_DOUBLE_EQ(NotchGeometry::collapsedHeightFor(0, 24, 31.2, 1), 32);
    EXPECT_DOUBLE_EQ(NotchGeometry::collapsedHeightFor(0, 24.2, 0, 2), 24.5);
}

TEST(NotchGeometry, notchWidthFromAuxiliaryAreas)
{
    EXPECT_EQ(NotchGeometry::notchWidthFor(1512, 660, 660), 196);
    EXPECT_EQ(NotchGeometry::notchWidthFor(1512, 800, 800), 0);
}

TEST(NotchGeometry, physicalNotchRect)
{
    const Rect screen(0, 0, 1512, 982);
    const Rect left(0, 950, 660, 32);
    const Rect right(852, 950, 660, 32);
    EXPECT_EQ(NotchGeometry::physicalNotchRectFor(screen, left, right, 32),
              Rect(660, 950, 192, 32));
    // Height from the taller area when there is no safe area.
    EXPECT_EQ(NotchGeometry::physicalNotchRectFor(screen, left, Rect(852, 948, 660, 34), 0),
              Rect(660, 948, 192, 34));
    EXPECT_EQ(NotchGeometry::physicalNotchRectFor(screen, left, std::nullopt, 32), std::nullopt);
    // Touching or overlapping areas.
    EXPECT_EQ(NotchGeometry::physicalNotchRectFor(screen, left, Rect(660, 950, 852, 32), 32),
              std::nullopt);
    EXPECT_EQ(NotchGeometry::physicalNotchRectFor(screen, left, right, 982), std::nullopt);
    EXPECT_EQ(NotchGeometry::physicalNotchRectFor(screen, Rect(0, 950, 0, 32), right, 32),
              std::nullopt);
    // A candidate that leaves the screen.
    EXPECT_EQ(NotchGeometry::physicalNotchRectFor(screen, left, Rect(1600, 950, 60, 32), 32),
              std::nullopt);
}

TEST(NotchGeometry, measuresANotchedDisplay)
{
    const NotchGeometry g(FakeScreenProvider::notchedScreen());
    EXPECT_TRUE(g.hasPhysicalNotch);
    EXPECT_EQ(g.collapsedHeight, 32);
    EXPECT_EQ(g.notchWidth, 196);
    EXPECT_EQ(g.physicalNotchRect, Rect(660, 950, 192, 32));
    EXPECT_EQ(g.screenFrame, Rect(0, 0, 1512, 982));
    EXPECT_EQ(g.notchRect(), Rect(658, 950, 196, 32));
    EXPECT_EQ(g.collapsedHitRect(44), Rect(614, 950, 284, 32));
}

TEST(NotchGeometry, touchingAuxiliaryAreasStillCountAsNotchedWithoutARect)
{
    Screen s = screenWith(0, Rect(0, 950, 756, 32), Rect(756, 950, 756, 32));
    const NotchGeometry g(s);
    EXPECT_TRUE(g.hasPhysicalNotch);
    EXPECT_EQ(g.physicalNotchRect, std::nullopt);
}

TEST(NotchGeometry, plainDisplayUsesTheSimulatedWidthAndUnroundedStatusBar)
{
    Screen s = FakeScreenProvider::plainScreen({0, 0, 1920, 1080}, "A", 27.3);
    s.backingScaleFactor = 2;
    const NotchGeometry g(s);
    EXPECT_FALSE(g.hasPhysicalNotch);
    EXPECT_EQ(g.notchWidth, 190);
    EXPECT_NEAR(g.collapsedHeight, 27.3, 1e-9);
    EXPECT_EQ(g.physicalNotchRect, std::nullopt);
}

TEST(NotchGeometry, defaultGeometryWithoutADisplay)
{
    const NotchGeometry g;
    EXPECT_EQ(g.screenFrame, Rect());
    EXPECT_EQ(g.collapsedHeight, 38);
    EXPECT_EQ(g.notchWidth, 190);
    EXPECT_FALSE(g.hasPhysicalNotch);
}

TEST(NotchGeometry, centeredRectAndClosedContainment)
{
    const Rect r = NotchGeometry::centeredRect({0, 0, 1000, 500}, 200, 40);
    EXPECT_EQ(r, Rect(400, 460, 200, 40));
    EXPECT_TRUE(NotchGeometry::contains(r, {600, 500}));
    EXPECT_TRUE(NotchGeometry::contains(r, {400, 460}));
    EXPECT_FALSE(NotchGeometry::contains(r, {600.01, 480}));
    EXPECT_FALSE(r.containsPoint({600, 480})); // the half-open test excludes the far edges
}

TEST(NotchGeometry, equalityComparesEveryField)
{
    NotchGeometry a({0, 0, 100, 100}, 30, 190, false);
    NotchGeometry b = a;
    EXPECT_EQ(a, b);
    b.physicalNotchRect = Rect(1, 2, 3, 4);
    EXPECT_NE(a, b);
}
