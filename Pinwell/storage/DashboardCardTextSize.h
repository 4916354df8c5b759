#pragma once

#include <QString>
#include <optional>

namespace pinwell {

// The text size of the dashboard's cards, in points.
struct DashboardCardTextSize {
    double points = 13;

    static constexpr double standardPoints = 13;
    static constexpr double largerPoints = 15;
    static constexpr double largestPoints = 17;

    // "standard", "larger" and "largest" by name; otherwise a number, rounded to a whole number
    // of points and kept within 9 to 28. Text that is no finite number gives nothing.
    static std::optional<DashboardCardTextSize> fromStoredText(const QString& text);
    // The points as decimal text of a whole number (toward zero), the stored form.
    QString storedText() const;

    bool operator==(const DashboardCardTextSize&) const = default;
};

} // namespace pinwell
