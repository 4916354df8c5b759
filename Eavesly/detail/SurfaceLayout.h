#pragma once

#include "Eavesly/NotchConfiguration.h"
#include "Eavesly/NotchGeometry.h"
#include "Eavesly/NotchMotion.h"
#include "Eavesly/NotchPhase.h"
#include "Eavesly/NotchStyle.h"

#include <optional>

namespace eavesly::detail {

// Everything about the surface that animates together with a phase change. Lengths are in view
// coordinates (origin top-left of the canvas, y downward).
struct SurfaceFrame {
    double width = 0;
    double height = 0;
    double topRadius = 0;
    double bottomRadius = 0;
    double contactRadius = 0;
    double contactOffsetY = 0;
    double ambientRadius = 0;
    double ambientOffsetY = 0;
    double scale = 1;
    double opacity = 1;
    double offsetX = 0;
    double offsetY = 0;

    bool operator==(const SurfaceFrame&) const = default;
};

struct SurfaceInputs {
    Size canvas;
    NotchPhase phase = NotchPhase::collapsed;
    NotchGeometry geometry;
    NotchConfiguration configuration;
    NotchMotion motion;
    NotchStyle style;
    double collapsedSurfaceWidth = 0;
    std::optional<Rect> physicalIdleRect;
};

struct SurfaceLayout {
    double availableWidth = 0;
    double availableHeight = 0;
    double canvasExtra = 0;
    SurfaceFrame frame;
    bool detached = false;
    bool bottomAttached = false;
    bool scaleFromBottom = false;
    double topReserve = 0;
    EdgeInsets contentInsets;
};

// The layout figures of the surface in one phase.
SurfaceLayout layoutSurface(const SurfaceInputs& in);

} // namespace eavesly::detail
