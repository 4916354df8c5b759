/*
 * Finds the screen for a point and builds the key that names a screen, using only the values
 * passed in.
 */
#include "Pinwell/notch/NotchGeometryService.h"

#include <algorithm>

namespace pinwell {

std::optional<NotchScreen>
NotchGeometryService::screenContaining(eavesly::Point point,
                                       const std::vector<NotchScreen>& screens) const
{
    for (const NotchScreen& s : screens) {
        const eavesly::Rect& f = s.screen.frame;
        // Each edge belongs to one side, so neighbouring screens never both claim a point. With
        // screens at x 0 to 1920 and 1920 to 3840, x = 1920 is on the second.
        if (f.minX() <= point.x && point.x < f.maxX() && f.minY() < point.y && point.y <= f.maxY())
            return s;
    }
    auto primary = std::find_if(screens.begin(), screens.end(),
                                [](const NotchScreen& s) { return s.isPrimary; });
    if (primary != screens.end())
        return *primary;
    if (!screens.empty())
        return screens.front();
    return std::nullopt;
}

// Number 66 gives "display-66". Without a number, "HDMI-1" at 1920.5, 0 gives "HDMI-1-1920-0":
// fractions are dropped, and moving the screen changes its key.
QString NotchGeometryService::displayKey(const NotchScreen& screen)
{
    if (screen.number)
        return QStringLiteral("display-%1").arg(*screen.number);
    const eavesly::Rect& f = screen.screen.frame;
    // Concatenated, not formatted: a display's name may itself hold "%1".
    return screen.screen.localizedName + u'-' + QString::number(static_cast<qint64>(f.x)) + u'-' +
           QString::number(static_cast<qint64>(f.y));
}

} // namespace pinwell
