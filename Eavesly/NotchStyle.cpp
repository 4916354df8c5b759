#include "NotchStyle.h"

#include <algorithm>

namespace eavesly {

namespace {

QColor withOpacity(QColor color, double factor)
{
    color.setAlphaF(float(color.alphaF() * factor));
    return color;
}

QColor black(double opacity = 1)
{
    return QColor::fromRgbF(0, 0, 0, float(opacity));
}

QColor srgb(int red, int green, int blue)
{
    return QColor::fromRgbF(float(red / 255.0), float(green / 255.0), float(blue / 255.0), 1);
}

QColor white96()
{
    return QColor::fromRgbF(0.96f, 0.96f, 0.96f, 1);
}

NotchStyle make(QColor ink, QColor shadow, double radius, double offset, QColor foreground)
{
    return {ink, shadow, radius, offset, foreground, ColorScheme::dark};
}

} // namespace

NotchStyle::ShadowLayer NotchStyle::contactShadow() const
{
    const double s = std::max(shadowRadius, 0.0);
    return {withOpacity(shadowColor, 0.55), s * 0.3, shadowOffsetY * 0.3};
}

NotchStyle::ShadowLayer NotchStyle::ambientShadow() const
{
    const double s = std::max(shadowRadius, 0.0);
    return {withOpacity(shadowColor, 0.72), s, shadowOffsetY};
}

double NotchStyle::shadowReachHorizontal() const
{
    return ambientShadow().radius * shadowSpreadFactor;
}

double NotchStyle::shadowReachBelow() const
{
    const auto ambient = ambientShadow();
    return ambient.radius * 2 + std::max(ambient.offsetY, 0.0);
}

QColor NotchStyle::deviceCutout()
{
    return black();
}

NotchStyle NotchStyle::standard()
{
    static const NotchStyle style = make(black(), black(0.42), 30, 16, white96());
    return style;
}

NotchStyle NotchStyle::warmPaper()
{
    static const NotchStyle style =
        make(srgb(13, 13, 15), black(0.42), 30, 16, srgb(241, 234, 217));
    return style;
}

NotchStyle NotchStyle::contrast()
{
    static const NotchStyle style = make(black(), black(0.55), 40, 22, white96());
    return style;
}

NotchStyle NotchStyle::translucent()
{
    static const NotchStyle style = make(black(0.72), black(0.42), 30, 16, white96());
    return style;
}

} // namespace eavesly
