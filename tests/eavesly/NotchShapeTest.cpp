/*
 * Checks the outlines of the surface and the style that colours it, without a presenter or a
 * window. The shapes turn a rectangle into a QPainterPath, here with y growing downward, and the
 * tests compare corner points, whole paths or whether single points lie inside. NotchPillShape and
 * the bottom placement are measured against NotchShape, so they rely on its clamping and outline,
 * which are tested first. The style tests work out the shadow layers and their reach from one
 * radius, offset and opacity.
 */
#include "Eavesly/NotchShape.h"
#include "Eavesly/NotchStyle.h"

#include <gtest/gtest.h>

using namespace eavesly;

namespace {

// The end points of a path's segments, in order (curves are stored as cubic pieces).
std::vector<QPointF> endPoints(const QPainterPath& path)
{
    std::vector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto e = path.elementAt(i);
        // QPainterPath stores a cubic as a CurveToElement and two data elements, the last of which
        // is the end point, hence i + 2 below. The data elements have a type of their own and
        // match neither branch, so control points are left out.
        if (e.type == QPainterPath::MoveToElement || e.type == QPainterPath::LineToElement)
            points.push_back(e);
        else if (e.type == QPainterPath::CurveToElement)
            points.push_back(path.elementAt(i + 2));
    }
    return points;
}

} // namespace

TEST(NotchShape, radiusClamping)
{
    struct Case {
        double top, bottom;
        QRectF rect;
        double t, b;
    } cases[] = {
        {6, 16, {0, 0, 284, 32}, 6, 16},
        {100, 100, {0, 0, 200, 32}, 8, 24},  // top: quarter of the height; bottom: h - t
        {100, 100, {0, 0, 40, 400}, 10, 10}, // top: quarter of the width; bottom: between ears
        {-5, -5, {0, 0, 200, 32}, 0, 0},
        {0, 100, {0, 0, 200, 32}, 0, 32},
    };
    for (const auto& c : cases) {
        // For 200 by 32 the top becomes 32 / 4 = 8 and the bottom 32 - 8 = 24. For 40 by 400 the
        // top becomes 40 / 4 = 10, and the bottom corners share the 20 left between the ears.
        const auto radii = NotchShape{c.top, c.bottom}.clampedRadii(c.rect);
        EXPECT_DOUBLE_EQ(radii.top, c.t);
        EXPECT_DOUBLE_EQ(radii.bottom, c.b);
    }
}

TEST(NotchShape, outlineRunsThroughEarsSidesAndBottomCorners)
{
    // The rectangle spans x 10 to 294 and y 20 to 52. The ears take 6 on each side, so the sides
    // run at x 16 and 288, down to y 52 - 16 = 36.
    const auto points = endPoints(NotchShape{6, 16}.path({10, 20, 284, 32}));
    const std::vector<QPointF> expected = {
        {10, 20},  {16, 26},  {16, 36},  {32, 52}, {272, 52},
        {288, 36}, {288, 26}, {294, 20}, {10, 20}, // closing the top edge
    };
    // Has to stop the test on a mismatch, because the loop indexes both lists.
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(points[i], expected[i]) << i;
}

TEST(NotchShape, presets)
{
    // A pill's bottom radius is half its height: 32 / 2 = 16.
    EXPECT_EQ(NotchShape::pill(32, 6), (NotchShape{6, 16}));
    EXPECT_EQ(NotchShape::panel(22, 18), (NotchShape{22, 18}));
}

TEST(NotchPillShape, flatTopAndRoundBottom)
{
    const QRectF rect(0, 0, 200, 32);
    // Without a radius the bottom corners get half the height, 16, although animatableData() gives
    // 0 for such a shape.
    EXPECT_EQ(NotchPillShape{}.path(rect), (NotchShape{0, 16}).path(rect));
    // A radius larger than the rectangle allows is cut to its height.
    EXPECT_EQ(NotchPillShape{100}.path(rect), (NotchShape{0, 32}).path(rect));
    NotchPillShape animated;
    EXPECT_EQ(animated.animatableData(), 0);
    animated.setAnimatableData(12);
    EXPECT_EQ(animated.cornerRadius, 12);
}

TEST(PlacementSurfaceShape, bottomPlacementTurnsTheOutlineUpsideDown)
{
    const QRectF rect(0, 100, 284, 32);
    // Mirrored within the rectangle: its top 100 and bottom 132 add up to 232, so a point at y
    // moves to 232 - y.
    const auto flipped = endPoints(PlacementSurfaceShape{6, 16, false, true}.path(rect));
    const auto upright = endPoints(NotchShape{6, 16}.path(rect));
    ASSERT_EQ(flipped.size(), upright.size());
    for (std::size_t i = 0; i < upright.size(); ++i)
        EXPECT_EQ(flipped[i], QPointF(upright[i].x(), 232 - upright[i].y()));
}

TEST(PlacementSurfaceShape, detachedIsARoundedRectangleEvenWhenBottomAttached)
{
    const QRectF rect(0, 0, 200, 40);
    const auto path = PlacementSurfaceShape{6, 20, true, true}.path(rect);
    EXPECT_EQ(path.boundingRect(), rect);
    EXPECT_FALSE(path.contains(QPointF(1, 1))); // a rounded corner, not an ear
    EXPECT_TRUE(path.contains(QPointF(100, 1)));
    EXPECT_EQ(path, PlacementSurfaceShape({0, 20, true, false}).path(rect));
}

// A detached surface's corners bend gradually: they leave the straight edge earlier than a quarter
// circle of the same radius does, and keep to the rectangle.
TEST(PlacementSurfaceShape, detachedCornersBendGradually)
{
    const QRectF rect(0, 0, 1000, 500);
    // At 77.35 a quarter circle of radius 100 is 100 - sqrt(100² - 22.65²) = 2.6 from the edge.
    // The probes at 3.2 would be inside such a corner but are outside this one.
    const auto path = PlacementSurfaceShape{0, 100, true, false}.path(rect);
    EXPECT_EQ(path.boundingRect(), rect);
    // About three quarters of a radius from each corner a quarter circle has left the edge by
    // 2.6 points, this corner by almost 4.
    for (const QPointF& p : {QPointF(77.35, 3.2), QPointF(1000 - 77.35, 3.2),
                             QPointF(3.2, 500 - 77.35), QPointF(1000 - 3.2, 500 - 77.35)})
        EXPECT_FALSE(path.contains(p)) << p.x() << "," << p.y();
    EXPECT_TRUE(path.contains(QPointF(160, 1))) << "the edge is straight past one and a half radii";
    EXPECT_TRUE(path.contains(QPointF(500, 250)));
}

TEST(NotchStyle, shadowLayersAndReach)
{
    const NotchStyle s = NotchStyle::standard();
    const auto contact = s.contactShadow();
    const auto ambient = s.ambientShadow();
    // The contact layer takes 0.3 of the style's radius and offset, 30 × 0.3 = 9 and 16 × 0.3 =
    // 4.8; the ambient layer takes them whole.
    EXPECT_NEAR(contact.radius, 9, 1e-12);
    EXPECT_NEAR(contact.offsetY, 4.8, 1e-12);
    EXPECT_NEAR(contact.color.alphaF(), 0.42 * 0.55, 1e-3);
    EXPECT_EQ(ambient.radius, 30);
    EXPECT_EQ(ambient.offsetY, 16);
    EXPECT_NEAR(ambient.color.alphaF(), 0.42 * 0.72, 1e-3);
    // The reach is twice the radius; below, the offset of 16 is added.
    EXPECT_EQ(s.shadowReachHorizontal(), 60);
    EXPECT_EQ(s.shadowReachBelow(), 76);
}

TEST(NotchStyle, negativeShadowValues)
{
    NotchStyle s = NotchStyle::standard();
    s.shadowRadius = -4;
    EXPECT_EQ(s.shadowReachHorizontal(), 0);
    // A negative radius counts as 0, which leaves the offset: 0 + 16. With an offset of -10 the
    // sum would be negative and is cut to 0.
    EXPECT_EQ(s.shadowReachBelow(), 16);
    s.shadowOffsetY = -10;
    EXPECT_EQ(s.shadowReachBelow(), 0);
    EXPECT_EQ(s.ambientShadow().offsetY, -10); // moves up, not clamped
    EXPECT_EQ(s.contactShadow().offsetY, -3);
}

TEST(NotchStyle, presets)
{
    struct Case {
        NotchStyle style;
        QColor ink;
        double shadowOpacity, radius, offset;
        QColor foreground;
    } cases[] = {
        {NotchStyle::standard(), QColor::fromRgbF(0, 0, 0, 1), 0.42, 30, 16,
         QColor::fromRgbF(0.96f, 0.96f, 0.96f)},
        {NotchStyle::warmPaper(), QColor::fromRgbF(13 / 255.f, 13 / 255.f, 15 / 255.f), 0.42, 30,
         16, QColor::fromRgbF(241 / 255.f, 234 / 255.f, 217 / 255.f)},
        {NotchStyle::contrast(), QColor::fromRgbF(0, 0, 0, 1), 0.55, 40, 22,
         QColor::fromRgbF(0.96f, 0.96f, 0.96f)},
        {NotchStyle::translucent(), QColor::fromRgbF(0, 0, 0, 0.72f), 0.42, 30, 16,
         QColor::fromRgbF(0.96f, 0.96f, 0.96f)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.style.ink, c.ink);
        EXPECT_NEAR(c.style.shadowColor.alphaF(), c.shadowOpacity, 1e-3);
        EXPECT_EQ(c.style.shadowRadius, c.radius);
        EXPECT_EQ(c.style.shadowOffsetY, c.offset);
        EXPECT_EQ(c.style.foreground, c.foreground);
        EXPECT_EQ(c.style.colorScheme, ColorScheme::dark);
    }
    EXPECT_EQ(NotchStyle::deviceCutout(), QColor(Qt::black));
}

TEST(NotchStyle, colorSchemeTakesPartInEquality)
{
    NotchStyle a = NotchStyle::standard();
    NotchStyle b = a;
    // The copy differs in nothing else, so having no scheme must not compare equal to the dark
    // one.
    b.colorScheme = std::nullopt;
    EXPECT_NE(a, b);
}
