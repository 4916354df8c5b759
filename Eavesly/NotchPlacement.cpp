#include "NotchPlacement.h"

#include <algorithm>

namespace eavesly {

namespace {

// Room kept between a side placement and the display edge, and below the top when floating.
constexpr double sideMargin = 12;
constexpr double floatingDrop = 64;

} // namespace

QString rawValue(NotchPlacement placement)
{
    switch (placement) {
    case NotchPlacement::top:
        return QStringLiteral("top");
    case NotchPlacement::bottom:
        return QStringLiteral("bottom");
    case NotchPlacement::left:
        return QStringLiteral("left");
    case NotchPlacement::right:
        return QStringLiteral("right");
    case NotchPlacement::floating:
        return QStringLiteral("floating");
    }
    return {};
}

std::optional<NotchPlacement> notchPlacementFromRawValue(const QString& raw)
{
    for (auto placement : allNotchPlacements)
        if (rawValue(placement) == raw)
            return placement;
    return std::nullopt;
}

Rect windowFrame(NotchPlacement placement, Rect screen, Rect visible, Size size)
{
    const bool usesFullFrame =
        placement == NotchPlacement::top || placement == NotchPlacement::bottom;
    const Rect basis = usesFullFrame ? screen : visible;
    const double w = std::min(basis.width, size.width);
    const double h = std::min(basis.height, size.height);
    double x = basis.midX() - w * 0.5;
    double y = 0;
    switch (placement) {
    case NotchPlacement::top:
        y = basis.maxY() - h;
        break;
    case NotchPlacement::bottom:
        y = basis.minY();
        break;
    case NotchPlacement::floating:
        y = std::max(basis.minY(), basis.maxY() - h - floatingDrop);
        break;
    case NotchPlacement::left:
    case NotchPlacement::right: {
        y = basis.midY() - h * 0.5;
        const double spare = (basis.width - w) * 0.5;
        const double margin = spare >= 0 ? std::min(spare, sideMargin) : 0;
        x = placement == NotchPlacement::left ? basis.minX() + margin : basis.maxX() - w - margin;
        break;
    }
    }
    return {x, y, w, h};
}

Rect anchoredHitRect(NotchPlacement placement, Rect r, Rect f)
{
    switch (placement) {
    case NotchPlacement::top:
    case NotchPlacement::floating:
        return r;
    case NotchPlacement::bottom:
        return {r.minX(), f.minY() + f.maxY() - r.maxY(), r.width, r.height};
    case NotchPlacement::left:
        return {f.minX(), f.midY() - r.height * 0.5, r.width, r.height};
    case NotchPlacement::right:
        return {f.maxX() - r.width, f.midY() - r.height * 0.5, r.width, r.height};
    }
    return r;
}

} // namespace eavesly
