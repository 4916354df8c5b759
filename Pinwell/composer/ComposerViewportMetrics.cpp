/*
 * Turns counts and available room into scroll area heights by fitting whole tiles or rows with
 * gaps between them. Sizes that are NaN or infinite count as 0, and the minimums then keep each
 * result usable.
 */
#include "Pinwell/composer/ComposerViewportMetrics.h"

#include <algorithm>
#include <cmath>

namespace pinwell {
namespace {

constexpr double tileSide = 96;
constexpr double tileGap = 12;
constexpr double shelfChrome = 80;
constexpr double shelfMinimum = 54;
constexpr double emptyShelf = 58;
constexpr int shelfRowsShown = 3;

constexpr double checklistRow = 25;
constexpr double checklistGap = 6;
constexpr double checklistPitch = checklistRow + checklistGap;
constexpr int checklistRowsShown = 6;
constexpr double checklistBaseMinimum = 210;
constexpr double checklistBaseViewport = 56;

double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace

double fileShelfViewportHeight(int itemCount, double width, double availableHeight)
{
    const double w = std::max(finiteOr(width, 0), 0.0);
    // N tiles have only N - 1 gaps, so one gap is added to the width before dividing: 420 gives
    // 432 / 108 = 4 columns, and 419 gives 3.
    const int columns = std::max(1, int(std::floor((w + tileGap) / (tileSide + tileGap))));
    const int items = std::max(itemCount, 0);
    const int rows = std::clamp((items + columns - 1) / columns, 1, shelfRowsShown);
    const double natural = items == 0 ? emptyShelf : rows * tileSide + (rows - 1) * tileGap;
    const double cap = std::max(finiteOr(availableHeight, 0) - shelfChrome, shelfMinimum);
    return std::max(shelfMinimum, std::min(natural, cap));
}

ChecklistViewport checklistViewportMetrics(int rowCount, double baseHeight, double availableHeight)
{
    const double base = std::max(finiteOr(baseHeight, 0), checklistBaseMinimum);
    const int wanted = std::clamp(rowCount, 1, checklistRowsShown);
    const double natural = checklistPitch * wanted - checklistGap;
    // The base height already holds a 56-point viewport, hence the addition. With 6 rows, base 210
    // and 300 available, room is 146 and natural 180; (146 + 6) / 31 gives 4 rows, a viewport of
    // 118 and a total of 272.
    const double room = finiteOr(availableHeight, 0) - base + checklistBaseViewport;
    const double fitted = std::max(checklistRow, std::min(room, natural));
    const int shown = std::max(1, int(std::floor((fitted + checklistGap) / checklistPitch)));
    const double viewport = checklistPitch * shown - checklistGap;
    return {viewport, std::max(base, base + viewport - checklistBaseViewport), base};
}

} // namespace pinwell
