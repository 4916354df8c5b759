#include "Eavesly/detail/ShadowCache.h"
#include "Eavesly/NotchShape.h"

#include <QTransform>
#include <gtest/gtest.h>

using namespace eavesly;
using eavesly::detail::ShadowCache;

namespace {

// The largest difference of one channel between two images where both have pixels.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest =
                std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

} // namespace

// A surface that grows on every frame gets its shadow from a small copy of its outline with the
// middles stretched: it must look like the shadow of the whole outline.
TEST(ShadowCache, aStretchedShadowIsTheShadowOfTheWholeOutline)
{
    struct Case {
        const char* name;
        PlacementSurfaceShape shape;
        QRectF rect;
        double scale;
        double radius;
        double ratio; // device pixels per unit
    } cases[] = {
        {"expanded panel, ambient", {10, 24, false, false}, {20.25, 0, 620, 300}, 1, 30, 1},
        {"expanded panel, contact", {10, 24, false, false}, {20.25, 0, 620, 300}, 1, 9, 1},
        {"scaled while it grows", {8, 18, false, false}, {31.5, 3.75, 410, 180}, 0.8, 9, 1},
        {"on the bottom edge", {10, 24, false, true}, {15, 40, 500, 260}, 1, 12, 1},
        {"floating", {0, 22, true, false}, {40, 40, 480, 240}, 1, 30, 1},
        {"twice the pixels", {10, 24, false, false}, {20.25, 0, 620, 300}, 1, 30, 2},
        {"collapsed pill (too small to stretch)",
         {6, 16, false, false},
         {100, 0, 200, 32},
         1,
         30,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto outline = [&](QSizeF size) {
            return QTransform()
                .translate(c.rect.x(), c.rect.y())
                .scale(c.scale, c.scale)
                .map(c.shape.path(QRectF(QPointF(0, 0), size / c.scale)));
        };
        const QPainterPath path = outline(c.rect.size() * c.scale);
        const double corners = c.scale * (2 * c.shape.top + c.shape.bottom) + 1;
        const QColor colour = QColor::fromRgbF(0, 0, 0, 0.42f);
        const auto whole =
            ShadowCache::atResolution(ShadowCache::render(path, colour, c.radius), c.ratio);
        const auto stretched = ShadowCache::renderStretched(
            path, {outline, QSizeF(corners, corners)}, colour, c.radius, c.ratio);
        // The images end in the blur's empty margin, rounded to the coarse blur's pixels.
        const double slack = c.ratio / ShadowCache::render(path, colour, c.radius).scale + 1;
        EXPECT_NEAR(stretched.image.width(), whole.image.width(), slack);
        EXPECT_NEAR(stretched.image.height(), whole.image.height(), slack);
        EXPECT_EQ(stretched.offset, whole.offset);
        EXPECT_EQ(stretched.scale, c.ratio);
        EXPECT_EQ(stretched.image.devicePixelRatio(), c.ratio);
        // Both are smooth enlargements of a coarser blur, sampled a fraction of a pixel apart:
        // a few levels at most where the contact shadow is steepest.
        EXPECT_LE(largestDifference(stretched.image, whole.image), 6);
    }
}
