#pragma once

#include <QImage>
#include <optional>

// How a site icon is made legible on the dark surfaces: dark, thin marks on a transparent
// background are put on a light plate. Pure; safe on any thread.
namespace pinwell {

struct IconBrightness {
    double brightness = 0; // 0 black .. 1 white, weighted by opacity
    double coverage = 0;   // share of the icon's area that is not transparent

    bool operator==(const IconBrightness&) const = default;
};

// Measured on a 24 x 24 sample; nothing when the icon is wholly transparent.
std::optional<IconBrightness> iconBrightness(const QImage& icon);

// The icon on a light rounded 64 x 64 plate when it is dark and thin; otherwise unchanged.
QImage legibleIcon(const QImage& icon);

} // namespace pinwell
