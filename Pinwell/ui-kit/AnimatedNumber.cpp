#include "Pinwell/ui-kit/AnimatedNumber.h"

namespace pinwell {

AnimatedNumber::AnimatedNumber(platform::Clock& clock, double value, double precision,
                               QObject* parent)
    : QObject(parent), m_clock(clock), m_value(value, precision), m_frame(clock.makeTimer())
{
    m_frame->onTimeout = [this] { tick(); };
}

AnimatedNumber::~AnimatedNumber() = default;

double AnimatedNumber::seconds() const
{
    return std::chrono::duration<double>(m_clock.monotonic()).count();
}

void AnimatedNumber::moveTo(double target, const std::optional<eavesly::Animation>& animation)
{
    if (!animation) {
        const bool changed = m_value.value() != target || isMoving();
        m_value.jumpTo(target);
        m_frame->stop();
        if (changed)
            emit valueChanged(target);
        return;
    }
    if (target == m_value.target() && (isMoving() || m_value.value() == target))
        return;
    m_value.animateTo(target, *animation, seconds());
    if (!isMoving()) {
        emit valueChanged(m_value.value());
        return;
    }
    if (!m_frame->isActive())
        m_frame->start(frame);
}

void AnimatedNumber::tick()
{
    m_value.advance(seconds());
    if (!isMoving())
        m_frame->stop();
    emit valueChanged(m_value.value());
}

} // namespace pinwell
