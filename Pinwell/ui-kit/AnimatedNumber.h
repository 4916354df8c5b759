#pragma once

#include "Eavesly/Animation.h"
#include "Eavesly/detail/AnimatedValue.h"
#include "Platform/Clock.h"

#include <QObject>
#include <chrono>
#include <memory>
#include <optional>

namespace pinwell {

// One number that follows its target along an animation curve or a spring, timed on the given
// clock. A frame timer runs only while the number moves; a move without an animation (reduced
// motion, a hidden view) settles at once and starts no timer.
class AnimatedNumber : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds frame{16};

    // `precision` is how close to the target, in the number's own unit, counts as arrived.
    AnimatedNumber(platform::Clock& clock, double value, double precision = 0.001,
                   QObject* parent = nullptr);
    ~AnimatedNumber() override;

    double value() const { return m_value.value(); }
    double target() const { return m_value.target(); }
    bool isMoving() const { return !m_value.isSettled(); }

    // Moves towards `target` from where the number is along `animation`; without one it is
    // there at once. A move to the target already under way changes nothing.
    void moveTo(double target, const std::optional<eavesly::Animation>& animation);
    // Puts the number where it is going at once.
    void finish() { moveTo(target(), std::nullopt); }

signals:
    // Once a frame while the number moves, and once when it arrives or jumps.
    void valueChanged(double value);

private:
    double seconds() const;
    void tick();

    platform::Clock& m_clock;
    eavesly::detail::AnimatedValue m_value;
    std::unique_ptr<platform::Timer> m_frame;
};

} // namespace pinwell
