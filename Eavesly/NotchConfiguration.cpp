#include "NotchConfiguration.h"

#include <algorithm>
#include <cmath>

namespace eavesly {

double NotchCollapsedWidth::resolved(double notchWidth) const
{
    if (kind == Kind::wrapCutout)
        return notchWidth + 2 * value;
    return value < 0 ? 0 : value;
}

double NotchCollapsedWidth::gutterWidth(double notchWidth) const
{
    if (kind == Kind::wrapCutout)
        return value;
    const double width = value < 0 ? 0 : value;
    return std::max(0.0, (width - notchWidth) / 2);
}

double NotchExpandedTopReserve::resolved(double collapsedHeight, bool hasPhysicalNotch) const
{
    switch (kind) {
    case Kind::fixed:
        return std::max(value, 0.0);
    case Kind::cutoutOnly:
        return hasPhysicalNotch ? std::max(collapsedHeight, 0.0) : 0;
    case Kind::always:
        return std::max(collapsedHeight, 0.0);
    case Kind::none:
        return 0;
    }
    return 0;
}

NotchConfiguration::NotchConfiguration(
    Size expandedSize_, NotchCollapsedWidth collapsedWidth_, double collapsedHitPadding_,
    double peekHeight_, double shadowInsetHorizontal_, double shadowInsetBottom_,
    double collapsedTopCornerRadius_, double expandedTopCornerRadius_,
    double expandedBottomCornerRadius_, std::optional<EdgeInsets> expandedContentInsetsOverride_,
    NotchExpandedTopReserve expandedTopReserve_, Alignment expandedContentAlignment_,
    bool expandsOnHover_, double hoverOpenDelay_, double hoverCancelGrace_,
    bool collapsesOnPointerExit_, double expandedPointerExitDelay_, bool collapsesOnOutsideClick_,
    bool hapticOnHoverOpen_, double pointerSampleInterval_)
    : expandedSize(expandedSize_), collapsedWidth(collapsedWidth_),
      collapsedHitPadding(collapsedHitPadding_), peekHeight(peekHeight_),
      shadowInsetHorizontal(shadowInsetHorizontal_), shadowInsetBottom(shadowInsetBottom_),
      collapsedTopCornerRadius(collapsedTopCornerRadius_),
      expandedTopCornerRadius(expandedTopCornerRadius_),
      expandedBottomCornerRadius(expandedBottomCornerRadius_),
      expandedContentInsetsOverride(expandedContentInsetsOverride_),
      expandedTopReserve(expandedTopReserve_), expandedContentAlignment(expandedContentAlignment_),
      expandsOnHover(expandsOnHover_), hoverOpenDelay(hoverOpenDelay_),
      hoverCancelGrace(hoverCancelGrace_), collapsesOnPointerExit(collapsesOnPointerExit_),
      expandedPointerExitDelay(expandedPointerExitDelay_),
      collapsesOnOutsideClick(collapsesOnOutsideClick_), hapticOnHoverOpen(hapticOnHoverOpen_),
      pointerSampleInterval(pointerSampleInterval_)
{
}

namespace {

// The values every preset shares; each preset changes only a few fields.
NotchConfiguration base(Size expandedSize, NotchCollapsedWidth collapsedWidth,
                        std::optional<EdgeInsets> insets, NotchExpandedTopReserve reserve,
                        bool hover, bool exit)
{
    return NotchConfiguration(expandedSize, collapsedWidth, 6, 35, 20, 24, 6, 22, 22, insets,
                              reserve, Alignment::top, hover, 0.15, 0.1, exit, 0, true, true, 0.05);
}

NotchCollapsedWidth wrap44()
{
    return NotchCollapsedWidth::wrapCutout(44);
}

} // namespace

NotchConfiguration NotchConfiguration::standard()
{
    static const auto preset =
        base({540, 260}, wrap44(), std::nullopt, NotchExpandedTopReserve::cutoutOnly(), true, true);
    return preset;
}

NotchConfiguration NotchConfiguration::clickOnly()
{
    static const auto preset = base({540, 260}, wrap44(), std::nullopt,
                                    NotchExpandedTopReserve::cutoutOnly(), false, false);
    return preset;
}

NotchConfiguration NotchConfiguration::statusOnly()
{
    static const auto preset = base({380, 96}, wrap44(), std::nullopt,
                                    NotchExpandedTopReserve::cutoutOnly(), false, false);
    return preset;
}

NotchConfiguration NotchConfiguration::canvas()
{
    static const auto preset = base({540, 260}, wrap44(), EdgeInsets{0, 0, 0, 0},
                                    NotchExpandedTopReserve::none(), true, true);
    return preset;
}

NotchConfiguration NotchConfiguration::standalone(double pillWidth)
{
    return base({540, 260}, NotchCollapsedWidth::fixed(pillWidth), std::nullopt,
                NotchExpandedTopReserve::cutoutOnly(), true, true);
}

ShadowInsets NotchConfiguration::shadowInsets(const NotchStyle& style) const
{
    return {std::max(shadowInsetHorizontal, style.shadowReachHorizontal()),
            std::max(shadowInsetBottom, style.shadowReachBelow())};
}

Size NotchConfiguration::windowSize(double collapsedHeight, const NotchStyle& style) const
{
    const auto insets = shadowInsets(style);
    const double expandedHeight = std::max(expandedSize.height, expandedCanvasHeight.value_or(0));
    return {expandedSize.width + 2 * insets.horizontal,
            collapsedHeight + expandedHeight + insets.bottom};
}

EdgeInsets NotchConfiguration::expandedContentInsets() const
{
    if (expandedContentInsetsOverride)
        return *expandedContentInsetsOverride;
    const double side = std::max(expandedTopCornerRadius + 8, 20.0);
    return {8, side, std::max(expandedBottomCornerRadius - 6, 14.0), side};
}

Rect NotchConfiguration::contentRect(Rect window, const NotchStyle& style) const
{
    const auto insets = shadowInsets(style);
    const double excess = std::max(expandedCanvasHeight.value_or(0) - expandedSize.height, 0.0);
    return {window.minX() + insets.horizontal, window.minY() + insets.bottom + excess,
            std::max(window.width - 2 * insets.horizontal, 0.0),
            std::max(window.height - insets.bottom - excess, 0.0)};
}

} // namespace eavesly
