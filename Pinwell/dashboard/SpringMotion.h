#pragma once

#include "Eavesly/detail/AnimatedValue.h"
#include "Platform/Clock.h"

#include <QObject>
#include <chrono>
#include <memory>

namespace pinwell {

// One number that follows its target with a spring (or, when made with one, a timing curve),
// timed on the given clock: the sidebar's slide, the grid's card size, the search field's width,
// the reveal's scroll. A frame timer runs only while the number moves; a jump (reduced motion, a
// hidden window) settles at once and starts no timer.
class SpringMotion : public QObject {
    Q_OBJECT
public:
    struct Spring {
        double response = 0.36;       // seconds
        double dampingFraction = 0.9; // 1 never overshoots
    };
    // The dashboard's own spring.
    static constexpr Spring dashboard{0.36, 0.9};
    static constexpr std::chrono::milliseconds frame{16};

    // `precision` is how close to the target, in the number's own unit, counts as arrived.
    SpringMotion(platform::Clock& clock, Spring spring, double value, double precision,
                 QObject* parent = nullptr);
    SpringMotion(platform::Clock& clock, const eavesly::Animation& curve, double value,
                 double precision, QObject* parent = nullptr);
    ~SpringMotion() override;

    double value() const { return m_value.value(); }
    double target() const { return m_value.target(); }
    bool isMoving() const;

    // Springs towards `target` from where the number is, keeping its speed; with `animated`
    // false it is there at once.
    void moveTo(double target, bool animated);
    // Puts the number where it is going at once (a window that hides runs no timer).
    void finish() { moveTo(target(), false); }

signals:
    // Once a frame while the number moves, and once when it arrives or jumps.
    void valueChanged(double value);

private:
    double seconds() const;
    void tick();

    platform::Clock& m_clock;
    eavesly::Animation m_animation;
    eavesly::detail::AnimatedValue m_value;
    std::unique_ptr<platform::Timer> m_frame;
};

} // namespace pinwell
