#include "Screen.h"

#include <algorithm>
#include <cmath>

namespace eavesly {

namespace {

bool isNonEmpty(const std::optional<Rect>& area)
{
    return area && !area->isEmpty();
}

QString truncated(double value)
{
    return QString::number(static_cast<long long>(std::trunc(value)));
}

} // namespace

bool notch_hasPhysicalNotch(const Screen& screen)
{
    return screen.safeAreaTop > 0 || isNonEmpty(screen.auxiliaryTopLeftArea) ||
           isNonEmpty(screen.auxiliaryTopRightArea);
}

double notch_statusBarHeight(const Screen& screen)
{
    const double covered = std::max(0.0, screen.frame.maxY() - screen.visibleFrame.maxY());
    if (covered > 0)
        return covered;
    if (screen.safeAreaTop > 0)
        return screen.safeAreaTop;
    return 24;
}

QString notch_stableID(const Screen& screen)
{
    if (screen.displayUUID && !screen.displayUUID->isEmpty())
        return *screen.displayUUID;
    const Rect& f = screen.frame;
    return QStringLiteral("fallback-") + screen.localizedName + '-' + truncated(f.width) + 'x' +
           truncated(f.height) + '@' + truncated(f.x) + ',' + truncated(f.y);
}

std::optional<Screen> notch_preferred(const ScreenList& list, const std::optional<QString>& id)
{
    if (id) {
        for (const auto& screen : list.screens)
            if (notch_stableID(screen) == *id)
                return screen;
    }
    for (const auto& screen : list.screens)
        if (notch_hasPhysicalNotch(screen))
            return screen;
    if (list.main)
        return list.main;
    if (!list.screens.empty())
        return list.screens.front();
    return std::nullopt;
}

} // namespace eavesly
