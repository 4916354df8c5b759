#pragma once

#include <QColor>
#include <optional>

namespace eavesly {

enum class ColorScheme { light, dark };

// The look of a surface: its fill, the colour of its content and its two-layer shadow.
struct NotchStyle {
    struct ShadowLayer {
        QColor color;
        double radius = 0;
        double offsetY = 0;
        bool operator==(const ShadowLayer&) const = default;
    };

    QColor ink;
    QColor shadowColor;
    double shadowRadius = 0; // blur radius of the ambient layer; negative counts as 0
    double shadowOffsetY = 0;
    QColor foreground;
    std::optional<ColorScheme> colorScheme;

    // A tight, darker layer under the surface and a wide, soft one around it.
    ShadowLayer contactShadow() const;
    ShadowLayer ambientShadow() const;
    // How far the shadow reaches beside and below the surface.
    double shadowReachHorizontal() const;
    double shadowReachBelow() const;

    static constexpr double shadowSpreadFactor = 2;
    static QColor deviceCutout();

    static NotchStyle standard();
    static NotchStyle warmPaper();
    static NotchStyle contrast();
    static NotchStyle translucent();

    bool operator==(const NotchStyle&) const = default;
};

} // namespace eavesly
