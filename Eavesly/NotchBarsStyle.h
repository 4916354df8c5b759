#pragma once

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

namespace eavesly {

// A row of rounded vertical bars whose heights show levels from 0 to 1 and that may pulse
// between a resting level and a peak, each bar a little later than the one on its left.
struct NotchBarsStyle {
    enum class Curve { linear, easeIn, easeOut, easeInOut };

    std::vector<double> levels;               // one resting level per bar
    std::optional<std::vector<double>> peaks; // a missing entry means the bar's level
    double barWidth = 2.5;
    double spacing = 3;
    std::optional<double> cornerRadius; // half the bar width when absent
    double height = 14;                 // of a bar at level 1 and of the whole row
    double period = 0.9;                // seconds of one pulse, level to peak and back
    double stagger = 0.15;              // seconds between neighbouring bars' pulses
    Curve curve = Curve::easeInOut;
    QColor tint = Qt::white;
    std::optional<QString> label; // accessible name; absent hides the bars from accessibility

    static NotchBarsStyle steady(std::vector<double> levels, double barWidth, double spacing,
                                 double height, QColor tint);
    static NotchBarsStyle wave(int count, double low, double high, double barWidth, double spacing,
                               double height, double period, double stagger, QColor tint);

    int barCount() const { return int(levels.size()); }
    double intrinsicWidth() const;
    double level(int index) const;
    double peak(int index) const;
    bool isAnimated() const;

    bool operator==(const NotchBarsStyle&) const = default;
};

} // namespace eavesly
