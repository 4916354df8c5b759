#include "SurfaceLayout.h"

#include <algorithm>

namespace eavesly::detail {

namespace {

double surfaceHeight(const SurfaceInputs& in, double availableHeight)
{
    const double c = in.geometry.collapsedHeight;
    switch (in.phase) {
    case NotchPhase::expanded:
        return availableHeight;
    case NotchPhase::peeking:
        return std::min(c + in.configuration.peekHeight, availableHeight);
    case NotchPhase::collapsed:
        return in.physicalIdleRect ? in.physicalIdleRect->height : c;
    }
    return c;
}

void placeOffsets(const SurfaceInputs& in, SurfaceFrame& f)
{
    const double w = in.canvas.width;
    const double h = in.canvas.height;
    switch (in.configuration.placement) {
    case NotchPlacement::top:
    case NotchPlacement::floating:
        break;
    case NotchPlacement::bottom:
        f.offsetY = h - f.height;
        break;
    case NotchPlacement::left:
        f.offsetX = -(w - f.width) * 0.5;
        f.offsetY = (h - f.height) * 0.5;
        break;
    case NotchPlacement::right:
        f.offsetX = (w - f.width) * 0.5;
        f.offsetY = (h - f.height) * 0.5;
        break;
    }
    if (in.phase == NotchPhase::peeking)
        f.offsetX += in.configuration.peekHorizontalOffset;
}

} // namespace

SurfaceLayout layoutSurface(const SurfaceInputs& in)
{
    const auto& config = in.configuration;
    const auto insets = config.shadowInsets(in.style);
    const bool expanded = in.phase == NotchPhase::expanded;
    SurfaceLayout out;
    out.availableWidth = std::max(in.canvas.width - 2 * insets.horizontal, 0.0);
    out.canvasExtra =
        std::max(config.expandedCanvasHeight.value_or(0) - config.expandedSize.height, 0.0);
    out.availableHeight =
        std::max(in.geometry.collapsedHeight, in.canvas.height - insets.bottom - out.canvasExtra);

    SurfaceFrame& f = out.frame;
    f.width = expanded ? out.availableWidth : in.collapsedSurfaceWidth;
    f.height = surfaceHeight(in, out.availableHeight);
    if (in.geometry.hasPhysicalNotch)
        f.topRadius = expanded ? config.expandedTopCornerRadius : config.collapsedTopCornerRadius;
    f.bottomRadius =
        expanded ? config.expandedBottomCornerRadius : in.geometry.collapsedHeight * 0.5;
    if (expanded) {
        const auto contact = in.style.contactShadow();
        const auto ambient = in.style.ambientShadow();
        f.contactRadius = contact.radius;
        f.contactOffsetY = contact.offsetY;
        f.ambientRadius = ambient.radius;
        f.ambientOffsetY = ambient.offsetY;
    }
    f.scale = in.phase == NotchPhase::peeking && config.scalesPeekSurface ? in.motion.peekScale : 1;
    f.opacity = config.hidesIdleSurface && in.phase == NotchPhase::collapsed ? 0 : 1;
    placeOffsets(in, f);

    const auto placement = config.placement;
    out.detached = placement == NotchPlacement::left || placement == NotchPlacement::right ||
                   placement == NotchPlacement::floating;
    out.bottomAttached = placement == NotchPlacement::bottom;
    out.scaleFromBottom = out.bottomAttached;
    out.topReserve = config.expandedTopReserve.resolved(in.geometry.collapsedHeight,
                                                        in.geometry.hasPhysicalNotch);
    out.contentInsets = config.expandedContentInsets();
    return out;
}

} // namespace eavesly::detail
