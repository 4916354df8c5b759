#pragma once

#include <optional>

namespace pinwell {

// The widths of the table's columns for a table at least 430 points wide; from 650 points the
// table also has a reminder column.
struct CueTableColumns {
    static constexpr double compactBelow = 430;
    static constexpr double wideFrom = 650;

    double title = 0;
    double place = 0;
    double reminder = 0;
    double status = 82;
    double date = 82;
    double actions = 32;

    // Nothing below 430 points (the table then uses its compact layout).
    static std::optional<CueTableColumns> forWidth(double width);
};

} // namespace pinwell
