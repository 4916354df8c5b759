#pragma once

#include "Pinwell/ui-kit/AnimatedNumber.h"

namespace pinwell {

// One number that follows its target with a spring, timed on the given clock: the sidebar's
// slide, the grid's card size and the search field's width. A frame timer runs only while the
// number moves; a jump (reduced motion, a hidden window) settles at once and starts no timer.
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
        : AnimatedNumber(clock, value, precision, parent), m_spring(spring)
    {
    }

    // Springs towards `target` from where the number is, keeping its speed; with `animated`
    // false it is there at once.
    void moveTo(double target, bool animated)
    {
        AnimatedNumber::moveTo(target, animated ? std::optional(eavesly::Animation::spring(
                                                      m_spring.response, m_spring.dampingFraction))
                                                : std::nullopt);
    }

private:
    Spring m_spring;
};

} // namespace pinwell
