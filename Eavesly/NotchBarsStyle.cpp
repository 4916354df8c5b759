#include "NotchBarsStyle.h"

#include <algorithm>

namespace eavesly {

namespace {

double clamp01(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

} // namespace

NotchBarsStyle NotchBarsStyle::steady(std::vector<double> levels, double barWidth, double spacing,
                                      double height, QColor tint)
{
    return {std::move(levels), std::nullopt, barWidth,    spacing, std::nullopt, height, 0.9, 0.15,
            Curve::easeInOut,  tint,         std::nullopt};
}

NotchBarsStyle NotchBarsStyle::wave(int count, double low, double high, double barWidth,
                                    double spacing, double height, double period, double stagger,
                                    QColor tint)
{
    const auto n = std::size_t(std::max(count, 0));
    return {std::vector<double>(n, low),
            std::vector<double>(n, high),
            barWidth,
            spacing,
            std::nullopt,
            height,
            period,
            stagger,
            Curve::easeInOut,
            tint,
            std::nullopt};
}

double NotchBarsStyle::intrinsicWidth() const
{
    const int n = barCount();
    return n >= 1 ? n * barWidth + (n - 1) * spacing : 0;
}

double NotchBarsStyle::level(int index) const
{
    if (index < 0 || index >= barCount())
        return 0;
    return clamp01(levels[std::size_t(index)]);
}

double NotchBarsStyle::peak(int index) const
{
    if (peaks && index >= 0 && index < int(peaks->size()))
        return clamp01((*peaks)[std::size_t(index)]);
    return level(index);
}

bool NotchBarsStyle::isAnimated() const
{
    for (int i = 0; i < barCount(); ++i)
        if (peak(i) != level(i))
            return true;
    return false;
}

} // namespace eavesly
