/*
 * Moves one number towards its target on a frame timer. moveTo sets the course and starts the
 * timer; each tick reads the clock, advances the number and reports it, until it settles.
 */
#include "Pinwell/dashboard/SpringMotion.h"

namespace pinwell {

SpringMotion::SpringMotion(platform::Clock& clock, Spring spring, double value, double precision,
                           QObject* parent)
    : SpringMotion(clock, eavesly::Animation::spring(spring.response, spring.dampingFraction),
                   value, precision, parent)
{
}

SpringMotion::SpringMotion(platform::Clock& clock, const eavesly::Animation& curve, double value,
                           double precision, QObject* parent)
    : QObject(parent), m_clock(clock), m_animation(curve), m_value(value, precision),
      m_frame(clock.makeTimer())
{
    m_frame->onTimeout = [this] { tick(); };
}

SpringMotion::~SpringMotion() = default;

double SpringMotion::seconds() const
{
    return std::chrono::duration<double>(m_clock.monotonic()).count();
}

bool SpringMotion::isMoving() const
{
    return !m_value.isSettled();
}

void SpringMotion::moveTo(double target, bool animated)
{
    if (!animated) {
        // A number passing through its target is still moving, so isMoving() counts as a change
        // too: listeners must hear that the motion ended.
        const bool changed = m_value.value() != target || isMoving();
        m_value.jumpTo(target);
        m_frame->stop();
        if (changed)
            emit valueChanged(target);
        return;
    }
    if (target == m_value.target())
        return;
    m_value.animateTo(target, m_animation, seconds());
    if (!isMoving()) {
        emit valueChanged(m_value.value());
        return;
    }
    if (!m_frame->isActive())
        m_frame->start(frame);
}

void SpringMotion::tick()
{
    m_value.advance(seconds());
    // Stopped before the signal: a listener that calls moveTo() from it may start the timer again,
    // and a later stop would end that motion.
    if (!isMoving())
        m_frame->stop();
    emit valueChanged(m_value.value());
}

} // namespace pinwell
