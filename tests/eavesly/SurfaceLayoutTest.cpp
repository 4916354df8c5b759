#include "Eavesly/detail/SurfaceLayout.h"
#include "Eavesly/NotchCutoutLayout.h"
#include "Eavesly/NotchFileDragApproach.h"

#include <QLabel>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace eavesly;
using detail::layoutSurface;
using detail::SurfaceFrame;
using detail::SurfaceInputs;

namespace {

// The standard configuration and style on a notched display: window 660 x 368.
SurfaceInputs notched(NotchPhase phase)
{
    SurfaceInputs in;
    in.canvas = {660, 368};
    in.phase = phase;
    in.geometry = NotchGeometry({0, 0, 1512, 982}, 32, 196, true);
    in.configuration = NotchConfiguration::standard();
    in.motion = NotchMotion::standard();
    in.style = NotchStyle::standard();
    in.collapsedSurfaceWidth = 284;
    return in;
}

} // namespace

TEST(SurfaceLayout, figuresByPhase)
{
    struct Case {
        NotchPhase phase;
        SurfaceFrame frame;
    } cases[] = {
        {NotchPhase::collapsed, {284, 32, 6, 16, 0, 0, 0, 0, 1, 1, 0, 0}},
        {NotchPhase::peeking, {284, 67, 6, 16, 0, 0, 0, 0, 1.04, 1, 0, 0}},
        {NotchPhase::expanded, {540, 292, 22, 22, 9, 4.8, 30, 16, 1, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto layout = layoutSurface(notched(c.phase));
        EXPECT_EQ(layout.availableWidth, 540);
        EXPECT_EQ(layout.availableHeight, 292);
        EXPECT_EQ(layout.canvasExtra, 0);
        EXPECT_EQ(layout.frame.width, c.frame.width);
        EXPECT_EQ(layout.frame.height, c.frame.height);
        EXPECT_EQ(layout.frame.topRadius, c.frame.topRadius);
        EXPECT_EQ(layout.frame.bottomRadius, c.frame.bottomRadius);
        EXPECT_NEAR(layout.frame.contactRadius, c.frame.contactRadius, 1e-9);
        EXPECT_NEAR(layout.frame.contactOffsetY, c.frame.contactOffsetY, 1e-9);
        EXPECT_EQ(layout.frame.ambientRadius, c.frame.ambientRadius);
        EXPECT_EQ(layout.frame.ambientOffsetY, c.frame.ambientOffsetY);
        EXPECT_EQ(layout.frame.scale, c.frame.scale);
        EXPECT_EQ(layout.frame.opacity, 1);
        EXPECT_EQ(layout.topReserve, 32);
        EXPECT_FALSE(layout.detached);
    }
}

TEST(SurfaceLayout, collapsedHeightFollowsThePhysicalIdleRect)
{
    auto in = notched(NotchPhase::collapsed);
    in.physicalIdleRect = Rect(660, 950, 192, 30);
    EXPECT_EQ(layoutSurface(in).frame.height, 30);
}

TEST(SurfaceLayout, plainDisplayHasAStraightTopInEveryPhase)
{
    for (auto phase : {NotchPhase::collapsed, NotchPhase::peeking, NotchPhase::expanded}) {
        auto in = notched(phase);
        in.geometry.hasPhysicalNotch = false;
        const auto layout = layoutSurface(in);
        EXPECT_EQ(layout.frame.topRadius, 0);
        EXPECT_EQ(layout.topReserve, 0); // cutoutOnly without a housing
    }
}

TEST(SurfaceLayout, edgeCasesOfTheAvailableRoom)
{
    auto narrow = notched(NotchPhase::expanded);
    narrow.canvas = {100, 368};
    EXPECT_EQ(layoutSurface(narrow).frame.width, 0);

    auto shallow = notched(NotchPhase::expanded);
    shallow.canvas = {660, 90};
    EXPECT_EQ(layoutSurface(shallow).availableHeight, 32);

    auto tallPeek = notched(NotchPhase::peeking);
    tallPeek.configuration.peekHeight = 500;
    EXPECT_EQ(layoutSurface(tallPeek).frame.height, 292);

    auto canvas = notched(NotchPhase::expanded);
    canvas.configuration.expandedCanvasHeight = 400;
    canvas.canvas = {660, 508};
    EXPECT_EQ(layoutSurface(canvas).canvasExtra, 140);
    EXPECT_EQ(layoutSurface(canvas).frame.height, 292);
    canvas.configuration.expandedCanvasHeight = 200;
    canvas.canvas = {660, 368};
    EXPECT_EQ(layoutSurface(canvas).canvasExtra, 0);
    EXPECT_EQ(layoutSurface(canvas).frame.height, 292);
}

TEST(SurfaceLayout, offsetsByPlacement)
{
    struct Case {
        NotchPlacement placement;
        double x, y;
        bool detached, bottom;
    } cases[] = {
        {NotchPlacement::top, 0, 0, false, false},
        {NotchPlacement::floating, 0, 0, true, false},
        {NotchPlacement::bottom, 0, 336, false, true},
        {NotchPlacement::left, -188, 168, true, false},
        {NotchPlacement::right, 188, 168, true, false},
    };
    for (const auto& c : cases) {
        auto in = notched(NotchPhase::collapsed);
        in.configuration.placement = c.placement;
        const auto layout = layoutSurface(in);
        EXPECT_EQ(layout.frame.offsetX, c.x) << rawValue(c.placement).toStdString();
        EXPECT_EQ(layout.frame.offsetY, c.y) << rawValue(c.placement).toStdString();
        EXPECT_EQ(layout.detached, c.detached);
        EXPECT_EQ(layout.bottomAttached, c.bottom);
        EXPECT_EQ(layout.scaleFromBottom, c.bottom);

        in.phase = NotchPhase::peeking;
        in.configuration.peekHorizontalOffset = 12;
        EXPECT_EQ(layoutSurface(in).frame.offsetX,
                  (c.placement == NotchPlacement::left || c.placement == NotchPlacement::right
                       ? c.x
                       : 0) +
                      12);
    }
}

TEST(SurfaceLayout, hiddenIdleSurfaceShowsWhenPeekingOrExpanded)
{
    for (auto phase : {NotchPhase::collapsed, NotchPhase::peeking, NotchPhase::expanded}) {
        auto in = notched(phase);
        in.configuration.hidesIdleSurface = true;
        EXPECT_EQ(layoutSurface(in).frame.opacity, phase == NotchPhase::collapsed ? 0 : 1);
    }
}

TEST(SurfaceLayout, peekScaleOnlyWhenConfigured)
{
    auto in = notched(NotchPhase::peeking);
    in.configuration.scalesPeekSurface = false;
    EXPECT_EQ(layoutSurface(in).frame.scale, 1);
}

TEST(SurfaceLayout, noTopSpacerForNegativeFixedOrNone)
{
    auto in = notched(NotchPhase::expanded);
    in.configuration.expandedTopReserve = NotchExpandedTopReserve::fixed(-3);
    EXPECT_EQ(layoutSurface(in).topReserve, 0);
    in.configuration.expandedTopReserve = NotchExpandedTopReserve::none();
    EXPECT_EQ(layoutSurface(in).topReserve, 0);
}

TEST(NotchFileDragApproach, extendsTheRectangleDownward)
{
    const Rect r(100, 950, 284, 32);
    EXPECT_EQ(NotchFileDragApproach::rect(r, 40), Rect(100, 910, 284, 72));
    for (double d :
         {-5.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(NotchFileDragApproach::rect(r, d), r);
}

TEST(NotchCutoutLayout, framesBesideTheCutout)
{
    NotchCutoutLayout layout(196, 44, 32, std::nullopt, VerticalAlignment::center, nullptr,
                             nullptr);
    EXPECT_EQ(layout.resolvedEdgeInset(), 16);
    const auto f = layout.frames({284, 32});
    EXPECT_EQ(f.leading, QRectF(16, 0, 28, 32));
    EXPECT_EQ(f.cutout, QRectF(44, 0, 196, 32));
    EXPECT_EQ(f.trailing, QRectF(240, 0, 28, 32));
    EXPECT_EQ(layout.sizeHint(), QSize(284, 32));
}

TEST(NotchCutoutLayout, narrowGutterKeepsTheInset)
{
    NotchCutoutLayout layout(196, 10, 32, 16, VerticalAlignment::center, nullptr, nullptr);
    const auto f = layout.frames({228, 32});
    EXPECT_EQ(f.leading, QRectF(16, 0, 0, 32));
    EXPECT_EQ(f.cutout, QRectF(16, 0, 196, 32));
    EXPECT_EQ(f.trailing, QRectF(212, 0, 0, 32));
}

TEST(NotchCutoutLayout, placesContentAgainstTheOuterEdges)
{
    auto* leading = new QLabel("L");
    auto* trailing = new QLabel("R");
    leading->setFixedSize(10, 12);
    trailing->setFixedSize(10, 12);
    QWidget window;
    window.resize(400, 100);
    auto* layout = new NotchCutoutLayout(196, 44, 32, std::nullopt, VerticalAlignment::bottom,
                                         leading, trailing, &window);
    layout->setGeometry(0, 0, 284, 32);
    window.show();
    EXPECT_EQ(leading->geometry(), QRect(16, 20, 10, 12));
    EXPECT_EQ(trailing->geometry(), QRect(258, 20, 10, 12));
}
