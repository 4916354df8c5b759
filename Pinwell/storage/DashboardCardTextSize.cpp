#include "DashboardCardTextSize.h"

#include <cmath>

namespace pinwell {

std::optional<DashboardCardTextSize> DashboardCardTextSize::fromStoredText(const QString& text)
{
    if (text == "standard")
        return DashboardCardTextSize{standardPoints};
    if (text == "larger")
        return DashboardCardTextSize{largerPoints};
    if (text == "largest")
        return DashboardCardTextSize{largestPoints};
    // The whole text is the number: Qt would skip white space around it.
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    bool isNumber = false;
    const double value = text.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(value))
        return std::nullopt;
    return DashboardCardTextSize{std::clamp(std::round(value), 9.0, 28.0)};
}

QString DashboardCardTextSize::storedText() const
{
    if (!std::isfinite(points) || std::fabs(points) > 1e15)
        return QString::number(13);
    return QString::number(qint64(std::trunc(points)));
}

} // namespace pinwell
