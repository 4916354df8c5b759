/*
 * Shares a table's width among its columns, giving title and place what the fixed columns, margins
 * and gaps leave.
 */
#include "Pinwell/dashboard/CueTableColumns.h"

#include <algorithm>

namespace pinwell {

std::optional<CueTableColumns> CueTableColumns::forWidth(double width)
{
    // Written as a negation so that NaN also returns nothing.
    if (!(width >= compactBelow))
        return std::nullopt;
    const bool wide = width >= wideFrom;
    // At 650 points 242 are left: title 106.48, place 135.52.
    double rest = std::max(width - 24, 0.0) - 32 - 82 - 82 - (wide ? 148 + 40 : 32);
    rest = std::max(rest, 0.0);
    CueTableColumns columns;
    columns.title = 0.44 * rest;
    columns.place = rest - columns.title;
    columns.reminder = wide ? 148 : 0;
    return columns;
}

} // namespace pinwell
