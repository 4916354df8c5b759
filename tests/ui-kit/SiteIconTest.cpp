#include "Pinwell/ui-kit/SiteIcon.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// A thin cross in `colour` on transparency.
QImage glyph(QColor colour)
{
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

    const QImage plated = legibleIcon(black);
    ASSERT_EQ(plated.size(), QSize(64, 64));
    EXPECT_EQ(qAlpha(plated.pixel(0, 0)), 0);            // rounded corner
    EXPECT_EQ(plated.pixel(4, 32), qRgb(235, 235, 235)); // plate
    EXPECT_EQ(qGray(plated.pixel(32, 32)), 0);           // the glyph, in the middle
}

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
    EXPECT_FALSE(iconBrightness(empty));
    EXPECT_EQ(legibleIcon(empty), empty);
}

} // namespace
