#pragma once

#include <QImage>
#include <QRectF>
#include <optional>

class QPainter;

// A website's icon as every view shows it: the icon made legible on the dark surfaces (dark,
// thin marks on a transparent background are put on a light plate), in a square with corners
// rounded by 3 points, or the grey link glyph while there is none.
namespace pinwell {

struct IconBrightness {
    double brightness = 0; // 0 black .. 1 white, weighted by opacity
    double coverage = 0;   // share of the icon's area that is not transparent

    bool operator==(const IconBrightness&) const = default;
};

// Measured on a 24 x 24 sample; nothing when the icon is wholly transparent.
std::optional<IconBrightness> iconBrightness(const QImage& icon);

// The icon on a light rounded 64 x 64 plate when it is dark and thin; otherwise unchanged.
// Pure; safe on any thread.
QImage legibleIcon(const QImage& icon);

// Draws a site icon already made legible into `square`, clipped to its rounded corners; a null
// icon draws the link glyph in grey.
void paintSiteIcon(QPainter& painter, const QRectF& square, const QImage& icon);

} // namespace pinwell
