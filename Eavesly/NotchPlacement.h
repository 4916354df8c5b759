#pragma once

#include "Eavesly/Geometry.h"

#include <QString>
#include <array>
#include <optional>

namespace eavesly {

// Where on a display the surface and its window sit.
enum class NotchPlacement { top, bottom, left, right, floating };

inline constexpr std::array<NotchPlacement, 5> allNotchPlacements = {
    NotchPlacement::top, NotchPlacement::bottom, NotchPlacement::left, NotchPlacement::right,
    NotchPlacement::floating};

// "top", "bottom", "left", "right" or "floating"; also the placement's id.
QString rawValue(NotchPlacement placement);
// Accepts exactly the five raw values, letter case included.
std::optional<NotchPlacement> notchPlacementFromRawValue(const QString& raw);

// The window's frame on a display with full frame `screen` and visible frame `visible`.
Rect windowFrame(NotchPlacement placement, Rect screen, Rect visible, Size size);
// Moves a rectangle computed as if the surface hung from the top of `frame` to where the surface
// really is for this placement.
Rect anchoredHitRect(NotchPlacement placement, Rect rect, Rect frame);

} // namespace eavesly
