/*
 * Tests how site icons are made readable and drawn: a measurement of brightness and coverage, a
 * step that puts dark thin icons on a light plate, and the painting that clips and places the
 * result. The images are built in memory, so exact pixels can be checked. Plating and painting are
 * separate steps, and the caller runs them in that order.
 */
#include "Pinwell/ui-kit/SiteIcon.h"

#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// A thin cross in `colour` on transparency.
QImage glyph(QColor colour)
{
    // The two 4 by 28 bars overlap in a 4 by 4 square, so they cover 112 + 112 - 16 = 208 of 1024
    // pixels, about a fifth, which is what makes the glyph thin.
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(14, 2, 4, 28, colour);
    painter.fillRect(2, 14, 28, 4, colour);
    return image;
}

TEST(IconLegibility, DarkThinGlyphGoesOnALightPlate)
{
    const QImage black = glyph(Qt::black);
    const auto measured = iconBrightness(black);
    ASSERT_TRUE(measured);
    EXPECT_LT(measured->brightness, 0.3);
    EXPECT_LT(measured->coverage, 0.85);

    // The result is a new 64 by 64 image, twice the side of the source, so the sample points below
    // are in the larger scale.
    const QImage plated = legibleIcon(black);
    ASSERT_EQ(plated.size(), QSize(64, 64));
    EXPECT_EQ(qAlpha(plated.pixel(0, 0)), 0);            // rounded corner
    EXPECT_EQ(plated.pixel(4, 32), qRgb(235, 235, 235)); // plate
    EXPECT_EQ(qGray(plated.pixel(32, 32)), 0);           // the glyph, in the middle
}

// Darkness and thinness are both needed for a plate: the white cross is thin but bright, and the
// near-black square is dark but leaves no gaps. Equality also proves that the size stays 32 by 32.
TEST(IconLegibility, BrightOrSolidIconsStayAsTheyAre)
{
    QImage colourful(32, 32, QImage::Format_ARGB32_Premultiplied);
    colourful.fill(QColor(20, 60, 200));
    QImage dark(32, 32, QImage::Format_ARGB32_Premultiplied);
    dark.fill(QColor(10, 10, 10)); // dark but covering everything
    for (const QImage& icon : {glyph(Qt::white), colourful, dark})
        EXPECT_EQ(legibleIcon(icon), icon);
}

TEST(IconLegibility, TransparentIconHasNoMeasurement)
{
    QImage empty(16, 16, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    // With no visible pixel there is nothing to measure, so the result is empty rather than zero
    // brightness, which would look like a black icon.
    EXPECT_FALSE(iconBrightness(empty));
    EXPECT_EQ(legibleIcon(empty), empty);
}

} // namespace

namespace {

// `paint` into a transparent square of `side` pixels.
QImage painted(int side, const std::function<void(QPainter&, const QRectF&)>& paint)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is painted or counted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, QRectF(0, 0, side, side));
    painter.end();
    return image;
}

// QImage::pixel undoes the premultiplied alpha, so a faint edge pixel can still report a full
// colour; tests that mean solid pixels must check alpha too.
int pixelsWhere(const QImage& image, const std::function<bool(QRgb)>& test)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    return count;
}

} // namespace

// The one look of a site icon wherever it shows: the link glyph in grey while there is none, a
// dark thin icon on its light plate, every icon inside corners rounded by 3 points.
TEST(SiteIcon, eachIconIsDrawnTheWayEveryViewDrawsIt)
{
    QImage red(32, 32, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    const auto light = [](QRgb p) { return qAlpha(p) > 200 && qGray(p) > 200; };
    // Grey 0.6 is 0.6 × 255 = 153, so red values 134 to 172 pass. Equal red and blue rule out
    // tints, and the range stays below the light test's 200.
    const auto grey = [](QRgb p) {
        return qAlpha(p) > 200 && qAbs(qRed(p) - 153) < 20 && qRed(p) == qBlue(p);
    };

    const QImage none =
        painted(32, [](QPainter& p, const QRectF& r) { paintSiteIcon(p, r, QImage()); });
    EXPECT_GT(pixelsWhere(none, grey), 20) << "the link glyph, in grey 0.6";
    EXPECT_LT(pixelsWhere(none, light), 20) << "and no plate";

    const QImage ring = painted(32, [](QPainter& p, const QRectF& r) {
        paintSiteIcon(p, r, legibleIcon(glyph(Qt::black)));
    });
    EXPECT_GT(pixelsWhere(ring, light), 300) << "a black icon stands on its light plate";

    const QImage square =
        painted(32, [&](QPainter& p, const QRectF& r) { paintSiteIcon(p, r, red); });
    // The limit of 40 rather than 0 leaves room for a smoothed edge in the corner pixel.
    EXPECT_LT(qAlpha(square.pixel(0, 0)), 40) << "the corner is rounded away";
    EXPECT_EQ(square.pixel(16, 16), qRgb(255, 0, 0));
}
