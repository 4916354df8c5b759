#include "Eavesly/NotchConfiguration.h"

#include <gtest/gtest.h>

using namespace eavesly;

namespace {

NotchStyle styleWithShadow(double radius, double offset)
{
    NotchStyle style = NotchStyle::standard();
    style.shadowRadius = radius;
    style.shadowOffsetY = offset;
    return style;
}

} // namespace

TEST(NotchConfiguration, presetsShareTheirCommonValues)
{
    for (const auto& c : {NotchConfiguration::standard(), NotchConfiguration::clickOnly(),
                          NotchConfiguration::statusOnly(), NotchConfiguration::canvas(),
                          NotchConfiguration::standalone(300)}) {
        EXPECT_EQ(c.placement, NotchPlacement::top);
        EXPECT_FALSE(c.hidesIdleSurface);
        EXPECT_FALSE(c.matchesPhysicalNotchWhenIdle);
        EXPECT_TRUE(c.scalesPeekSurface);
        EXPECT_EQ(c.peekSurfaceWidth, std::nullopt);
        EXPECT_EQ(c.peekHorizontalOffset, 0);
        EXPECT_EQ(c.plainDisplayIdleSize, Size(190, 28));
        EXPECT_EQ(c.expandedCanvasHeight, std::nullopt);
        EXPECT_FALSE(c.animatesExpandedSize);
        EXPECT_EQ(c.collapsedHitPadding, 6);
        EXPECT_EQ(c.peekHeight, 35);
        EXPECT_EQ(c.shadowInsetHorizontal, 20);
        EXPECT_EQ(c.shadowInsetBottom, 24);
        EXPECT_EQ(c.collapsedTopCornerRadius, 6);
        EXPECT_EQ(c.expandedTopCornerRadius, 22);
        EXPECT_EQ(c.expandedBottomCornerRadius, 22);
        EXPECT_EQ(c.expandedContentAlignment, Alignment::top);
        EXPECT_EQ(c.hoverOpenDelay, 0.15);
        EXPECT_EQ(c.hoverCancelGrace, 0.1);
        EXPECT_EQ(c.expandedPointerExitDelay, 0);
        EXPECT_TRUE(c.collapsesOnOutsideClick);
        EXPECT_TRUE(c.hapticOnHoverOpen);
        EXPECT_EQ(c.pointerSampleInterval, 0.05);
        EXPECT_EQ(c.fileDragApproachDistance, 0);
    }
}

TEST(NotchConfiguration, presetsDifferInTheirOwnFields)
{
    struct Case {
        NotchConfiguration config;
        Size expanded;
        NotchCollapsedWidth width;
        bool insetsOverridden;
        NotchExpandedTopReserve reserve;
        bool hover;
        bool exit;
        EdgeInsets insets;
    } cases[] = {
        {NotchConfiguration::standard(),
         {540, 260},
         NotchCollapsedWidth::wrapCutout(44),
         false,
         NotchExpandedTopReserve::cutoutOnly(),
         true,
         true,
         {8, 30, 16, 30}},
        {NotchConfiguration::clickOnly(),
         {540, 260},
         NotchCollapsedWidth::wrapCutout(44),
         false,
         NotchExpandedTopReserve::cutoutOnly(),
         false,
         false,
         {8, 30, 16, 30}},
        {NotchConfiguration::statusOnly(),
         {380, 96},
         NotchCollapsedWidth::wrapCutout(44),
         false,
         NotchExpandedTopReserve::cutoutOnly(),
         false,
         false,
         {8, 30, 16, 30}},
        {NotchConfiguration::canvas(),
         {540, 260},
         NotchCollapsedWidth::wrapCutout(44),
         true,
         NotchExpandedTopReserve::none(),
         true,
         true,
         {0, 0, 0, 0}},
        {NotchConfiguration::standalone(300),
         {540, 260},
         NotchCollapsedWidth::fixed(300),
         false,
         NotchExpandedTopReserve::cutoutOnly(),
         true,
         true,
         {8, 30, 16, 30}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.config.expandedSize, c.expanded);
        EXPECT_EQ(c.config.collapsedWidth, c.width);
        EXPECT_EQ(c.config.expandedContentInsetsOverride.has_value(), c.insetsOverridden);
        EXPECT_EQ(c.config.expandedTopReserve, c.reserve);
        EXPECT_EQ(c.config.expandsOnHover, c.hover);
        EXPECT_EQ(c.config.collapsesOnPointerExit, c.exit);
        EXPECT_EQ(c.config.expandedContentInsets(), c.insets);
    }
}

TEST(NotchConfiguration, windowSizeKeepsTheLargerShadowRoom)
{
    const auto config = NotchConfiguration::standard();
    EXPECT_EQ(config.shadowInsets(styleWithShadow(8, 6)), (ShadowInsets{20, 24}));
    EXPECT_EQ(config.windowSize(32, styleWithShadow(8, 6)), Size(580, 316));
    EXPECT_EQ(config.shadowInsets(styleWithShadow(14, 8)), (ShadowInsets{28, 36}));
    EXPECT_EQ(config.windowSize(32, styleWithShadow(14, 8)), Size(596, 328));
    // A negative radius counts as 0: the configuration's own insets apply.
    EXPECT_EQ(config.shadowInsets(styleWithShadow(-10, 6)), (ShadowInsets{20, 24}));
    // The standard style: radius 30, offset 16.
    EXPECT_EQ(config.windowSize(28, NotchStyle::standard()), Size(660, 364));
}

TEST(NotchConfiguration, canvasHeightEnlargesTheWindowAndRaisesTheContent)
{
    const auto style = styleWithShadow(8, 6);
    auto config = NotchConfiguration::standard();
    config.expandedCanvasHeight = 400;
    EXPECT_EQ(config.windowSize(32, style), Size(580, 456));
    EXPECT_EQ(config.contentRect({100, 200, 580, 456}, style), Rect(120, 364, 540, 292));

    config.expandedCanvasHeight = 200;
    EXPECT_EQ(config.windowSize(32, style), Size(580, 316));
    EXPECT_EQ(config.contentRect({100, 200, 580, 316}, style), Rect(120, 224, 540, 292));
}

TEST(NotchConfiguration, contentRectNeverGoesNegative)
{
    const auto config = NotchConfiguration::standard();
    EXPECT_EQ(config.contentRect({10, 10, 30, 20}, styleWithShadow(8, 6)), Rect(30, 34, 0, 0));
}

TEST(NotchConfiguration, collapsedWidthRules)
{
    EXPECT_EQ(NotchCollapsedWidth::fixed(-10).resolved(200), 0);
    EXPECT_EQ(NotchCollapsedWidth::fixed(-10).gutterWidth(200), 0);
    EXPECT_EQ(NotchCollapsedWidth::fixed(300).resolved(200), 300);
    EXPECT_EQ(NotchCollapsedWidth::fixed(300).gutterWidth(200), 50);
    EXPECT_EQ(NotchCollapsedWidth::fixed(100).gutterWidth(200), 0);
    EXPECT_EQ(NotchCollapsedWidth::wrapCutout(44).resolved(196), 284);
    EXPECT_EQ(NotchCollapsedWidth::wrapCutout(44).gutterWidth(196), 44);
    EXPECT_NE(NotchCollapsedWidth::wrapCutout(44), NotchCollapsedWidth::fixed(44));
}

TEST(NotchConfiguration, expandedTopReserve)
{
    using R = NotchExpandedTopReserve;
    EXPECT_EQ(R::fixed(12).resolved(32, false), 12);
    EXPECT_EQ(R::fixed(-12).resolved(32, true), 0);
    EXPECT_EQ(R::cutoutOnly().resolved(32, true), 32);
    EXPECT_EQ(R::cutoutOnly().resolved(32, false), 0);
    EXPECT_EQ(R::cutoutOnly().resolved(-5, true), 0);
    EXPECT_EQ(R::always().resolved(32, false), 32);
    EXPECT_EQ(R::always().resolved(-1, false), 0);
    EXPECT_EQ(R::none().resolved(32, true), 0);
    EXPECT_EQ(R::fixed(3), R::fixed(3));
    EXPECT_NE(R::fixed(3), R::fixed(4));
    EXPECT_NE(R::always(), R::cutoutOnly());
}

TEST(NotchConfiguration, derivedContentInsets)
{
    auto config = NotchConfiguration::standard();
    config.expandedTopCornerRadius = 10;
    config.expandedBottomCornerRadius = 10;
    EXPECT_EQ(config.expandedContentInsets(), (EdgeInsets{8, 20, 14, 20}));
    config.expandedContentInsetsOverride = EdgeInsets{1, 2, 3, 4};
    EXPECT_EQ(config.expandedContentInsets(), (EdgeInsets{1, 2, 3, 4}));
}

TEST(NotchConfiguration, equalityCoversEveryField)
{
    auto a = NotchConfiguration::standard();
    auto b = a;
    EXPECT_EQ(a, b);
    b.expandedContentAlignment = Alignment::center;
    EXPECT_NE(a, b);
    b = a;
    b.fileDragApproachDistance = 1;
    EXPECT_NE(a, b);
    b = a;
    b.peekSurfaceWidth = 200;
    EXPECT_NE(a, b);
}

TEST(NotchConfiguration, initializerTakesTheTwentyFieldsAndDefaultsTheRest)
{
    const NotchConfiguration c({300, 100}, NotchCollapsedWidth::fixed(250), 1, 2, 3, 4, 5, 6, 7,
                               std::nullopt, NotchExpandedTopReserve::always(), Alignment::bottom,
                               true, 0.5, 0.25, false, 1.5, false, false, 0.02);
    EXPECT_EQ(c.expandedSize, Size(300, 100));
    EXPECT_EQ(c.expandedBottomCornerRadius, 7);
    EXPECT_EQ(c.expandedContentAlignment, Alignment::bottom);
    EXPECT_EQ(c.expandedPointerExitDelay, 1.5);
    EXPECT_EQ(c.pointerSampleInterval, 0.02);
    EXPECT_EQ(c.placement, NotchPlacement::top);
    EXPECT_EQ(c.plainDisplayIdleSize, Size(190, 28));
    EXPECT_TRUE(c.scalesPeekSurface);
    EXPECT_EQ(c.fileDragApproachDistance, 0);
}
