#pragma once

#include "Eavesly/Geometry.h"
#include "Eavesly/NotchPlacement.h"
#include "Eavesly/NotchStyle.h"

#include <optional>

namespace eavesly {

// How wide the collapsed surface is: the cutout plus a reserve on each side, or a fixed width.
struct NotchCollapsedWidth {
    enum class Kind { wrapCutout, fixed };
    Kind kind = Kind::wrapCutout;
    double value = 0; // the reserve, or the fixed width

    static NotchCollapsedWidth wrapCutout(double reserve) { return {Kind::wrapCutout, reserve}; }
    static NotchCollapsedWidth fixed(double width) { return {Kind::fixed, width}; }

    double resolved(double notchWidth) const;
    // The width of the surface beside the cutout on each side.
    double gutterWidth(double notchWidth) const;

    bool operator==(const NotchCollapsedWidth&) const = default;
};

// How much room the expanded content leaves at its top for the cutout.
struct NotchExpandedTopReserve {
    enum class Kind { fixed, cutoutOnly, always, none };
    Kind kind = Kind::cutoutOnly;
    double value = 0; // used by `fixed` only

    static NotchExpandedTopReserve fixed(double v) { return {Kind::fixed, v}; }
    static NotchExpandedTopReserve cutoutOnly() { return {Kind::cutoutOnly, 0}; }
    static NotchExpandedTopReserve always() { return {Kind::always, 0}; }
    static NotchExpandedTopReserve none() { return {Kind::none, 0}; }

    double resolved(double collapsedHeight, bool hasPhysicalNotch) const;

    bool operator==(const NotchExpandedTopReserve& other) const
    {
        return kind == other.kind && (kind != Kind::fixed || value == other.value);
    }
};

struct ShadowInsets {
    double horizontal = 0;
    double bottom = 0;
    bool operator==(const ShadowInsets&) const = default;
};

// Everything a host chooses about one surface: where it sits, its sizes, radii and shadow room,
// and how hover, pointer exit and outside clicks open and close it. Times are in seconds.
struct NotchConfiguration {
    NotchPlacement placement = NotchPlacement::top;
    bool hidesIdleSurface = false;
    bool matchesPhysicalNotchWhenIdle = false;
    bool scalesPeekSurface = true;
    std::optional<double> peekSurfaceWidth;
    double peekHorizontalOffset = 0;
    Size plainDisplayIdleSize{190, 28};
    Size expandedSize;
    std::optional<double> expandedCanvasHeight;
    bool animatesExpandedSize = false;
    NotchCollapsedWidth collapsedWidth;
    double collapsedHitPadding = 0;
    double peekHeight = 0;
    double shadowInsetHorizontal = 0;
    double shadowInsetBottom = 0;
    double collapsedTopCornerRadius = 0;
    double expandedTopCornerRadius = 0;
    double expandedBottomCornerRadius = 0;
    std::optional<EdgeInsets> expandedContentInsetsOverride;
    NotchExpandedTopReserve expandedTopReserve;
    Alignment expandedContentAlignment = Alignment::top;
    bool expandsOnHover = false;
    double hoverOpenDelay = 0;
    double hoverCancelGrace = 0;
    bool collapsesOnPointerExit = false;
    double expandedPointerExitDelay = 0;
    bool collapsesOnOutsideClick = false;
    bool hapticOnHoverOpen = false;
    double pointerSampleInterval = 0;
    double fileDragApproachDistance = 0;

    NotchConfiguration() = default;
    // Takes every field without a declared default; the others keep theirs.
    NotchConfiguration(Size expandedSize, NotchCollapsedWidth collapsedWidth,
                       double collapsedHitPadding, double peekHeight, double shadowInsetHorizontal,
                       double shadowInsetBottom, double collapsedTopCornerRadius,
                       double expandedTopCornerRadius, double expandedBottomCornerRadius,
                       std::optional<EdgeInsets> expandedContentInsetsOverride,
                       NotchExpandedTopReserve expandedTopReserve,
                       Alignment expandedContentAlignment, bool expandsOnHover,
                       double hoverOpenDelay, double hoverCancelGrace, bool collapsesOnPointerExit,
                       double expandedPointerExitDelay, bool collapsesOnOutsideClick,
                       bool hapticOnHoverOpen, double pointerSampleInterval);

    static NotchConfiguration standard();
    static NotchConfiguration clickOnly();
    static NotchConfiguration statusOnly();
    static NotchConfiguration canvas();
    static NotchConfiguration standalone(double pillWidth);

    // The room kept for the shadow: the configured insets, or more when the style needs it.
    ShadowInsets shadowInsets(const NotchStyle& style) const;
    // The window holds the cutout strip, the tallest expanded content, and the shadow room.
    Size windowSize(double collapsedHeight, const NotchStyle& style) const;
    EdgeInsets expandedContentInsets() const;
    // The part of a window (screen space, y upward) that the expanded surface may cover.
    Rect contentRect(Rect window, const NotchStyle& style) const;

    bool operator==(const NotchConfiguration&) const = default;
};

} // namespace eavesly
