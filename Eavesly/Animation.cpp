#include "Animation.h"

#include <algorithm>
#include <cmath>

namespace eavesly {

namespace {

struct Bezier {
    double c1x, c1y, c2x, c2y;

    static double at(double t, double p1, double p2)
    {
        const double u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    }
    static double slope(double t, double p1, double p2)
    {
        const double u = 1 - t;
        return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
    }

    // The curve's parameter whose x is `x`: Newton steps, then bisection when they stall.
    double solveT(double x) const
    {
        double t = x;
        for (int i = 0; i < 8; ++i) {
            const double error = at(t, c1x, c2x) - x;
            if (std::abs(error) < 1e-7)
                return t;
            const double d = slope(t, c1x, c2x);
            if (std::abs(d) < 1e-6)
                break;
            t -= error / d;
        }
        double lo = 0, hi = 1;
        t = x;
        for (int i = 0; i < 40; ++i) {
            const double value = at(t, c1x, c2x);
            if (std::abs(value - x) < 1e-7)
                break;
            (value < x ? lo : hi) = t;
            t = (lo + hi) / 2;
        }
        return t;
    }

    double y(double x) const { return at(solveT(x), c1y, c2y); }
};

Animation curve(Animation::Kind kind, double c1x, double c1y, double c2x, double c2y,
                double duration)
{
    Animation a;
    a.kind = kind;
    a.c1x = c1x;
    a.c1y = c1y;
    a.c2x = c2x;
    a.c2y = c2y;
    a.duration = duration;
    return a;
}

} // namespace

Animation Animation::spring(double response, double dampingFraction, double blendDuration)
{
    Animation a;
    a.kind = Kind::spring;
    a.response = response;
    a.dampingFraction = dampingFraction;
    a.blendDuration = blendDuration;
    return a;
}

Animation Animation::timingCurve(double c1x, double c1y, double c2x, double c2y, double duration)
{
    return curve(Kind::timingCurve, c1x, c1y, c2x, c2y, duration);
}

Animation Animation::easeIn(double duration)
{
    return curve(Kind::easeIn, 0.42, 0, 1, 1, duration);
}

Animation Animation::easeOut(double duration)
{
    return curve(Kind::easeOut, 0, 0, 0.58, 1, duration);
}

Animation Animation::easeInOut(double duration)
{
    return curve(Kind::easeInOut, 0.42, 0, 0.58, 1, duration);
}

Animation Animation::linear(double duration)
{
    return curve(Kind::linear, 0, 0, 1, 1, duration);
}

Animation Animation::delayed(double seconds) const
{
    Animation a = *this;
    a.delay = seconds;
    return a;
}

double Animation::progress(double elapsed) const
{
    if (!(duration > 0) || elapsed >= duration)
        return 1;
    if (elapsed <= 0)
        return 0;
    const double x = elapsed / duration;
    if (kind == Kind::linear)
        return x;
    return Bezier{c1x, c1y, c2x, c2y}.y(x);
}

} // namespace eavesly
