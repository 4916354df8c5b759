#pragma once

#include "Pinwell/ui-kit/AnimatedNumber.h"

namespace pinwell {

// One number that follows its target with a spring (or, when made with one, a timing curve),
// timed on the given clock: the sidebar's slide, the grid's card size, the search field's width,
// the reveal's scroll. A frame timer runs only while the number moves; a jump (reduced motion, a
// hidden window) settles at once and starts no timer.
class SpringMotion : public AnimatedNumber {
    Q_OBJECT
public:
    struct Spring {
        double response = 0.36;       // seconds
        double dampingFraction = 0.9; // 1 never overshoots
    };
    // The dashboard's own spring.
    static constexpr Spring dashboard{0.36, 0.9};

    // `precision` is how close to the target, in the number's own unit, counts as arrived.
    SpringMotion(platform::Clock& clock, Spring spring, double value, double precision,
                 QObject* parent = nullptr)
        : SpringMotion(clock, eavesly::Animation::spring(spring.response, spring.dampingFraction),
                       value, precision, parent)
    {
    }
    SpringMotion(platform::Clock& clock, const eavesly::Animation& curve, double value,
                 double precision, QObject* parent = nullptr)
        : AnimatedNumber(clock, value, precision, parent), m_animation(curve)
    {
    }

    // Springs towards `target` from where the number is, keeping its speed; with `animated`
    // false it is there at once.
    void moveTo(double target, bool animated)
    {
        AnimatedNumber::moveTo(target, animated ? std::optional(m_animation) : std::nullopt);
    }

private:
    eavesly::Animation m_animation;
};

} // namespace pinwell
