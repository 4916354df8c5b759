#pragma once

namespace eavesly {

// One animation curve: a spring given by its response and damping fraction, or a timing curve
// (cubic Bézier from (0,0) to (1,1)) with a duration. Times are in seconds.
struct Animation {
    enum class Kind { spring, timingCurve, easeIn, easeOut, easeInOut, linear };

    Kind kind = Kind::linear;
    double response = 0;                       // spring: period of the undamped oscillation
    double dampingFraction = 0;                // spring: 1 is critically damped
    double blendDuration = 0;                  // spring
    double c1x = 0, c1y = 0, c2x = 1, c2y = 1; // timingCurve control points
    double duration = 0;                       // every kind but spring
    double delay = 0;

    static Animation spring(double response, double dampingFraction, double blendDuration = 0);
    static Animation timingCurve(double c1x, double c1y, double c2x, double c2y, double duration);
    static Animation easeIn(double duration);
    static Animation easeOut(double duration);
    static Animation easeInOut(double duration);
    static Animation linear(double duration);

    Animation delayed(double seconds) const;
    bool isSpring() const { return kind == Kind::spring; }

    // The eased fraction, 0 to 1, of a curve `elapsed` seconds after the delay ended.
    double progress(double elapsed) const;

    bool operator==(const Animation&) const = default;
};

} // namespace eavesly
