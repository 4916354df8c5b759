#pragma once

#include "Eavesly/Animation.h"

namespace eavesly::detail {

struct SpringState {
    double displacement = 0; // value minus target
    double velocity = 0;     // per second
};

// The exact motion of a damped spring of unit mass over `dt` seconds; `response` is the period
// of its undamped oscillation and `dampingFraction` 1 is critical damping.
SpringState stepSpring(SpringState state, double response, double dampingFraction, double dt);

// One animated number. A spring keeps its velocity when it is retargeted mid-flight; a curve
// starts again from the current value. Times are seconds on a monotonic clock.
class AnimatedValue {
public:
    explicit AnimatedValue(double value = 0, double precision = 0.01);

    double value() const { return m_value; }
    double target() const { return m_target; }
    double velocity() const { return m_velocity; }
    bool isSettled() const { return !m_active; }
    const Animation& animation() const { return m_animation; }

    void jumpTo(double value);
    void animateTo(double target, const Animation& animation, double now);
    void advance(double now);

private:
    void settle();

    double m_value;
    double m_target;
    double m_velocity = 0;
    double m_precision;
    Animation m_animation;
    bool m_active = false;
    double m_from = 0;
    double m_start = 0;
    double m_last = 0;
};

} // namespace eavesly::detail
