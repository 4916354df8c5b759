#include "AnimatedValue.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eavesly::detail {

SpringState stepSpring(SpringState s, double response, double zeta, double t)
{
    if (!(response > 0) || !(t > 0))
        return s;
    const double w0 = 2 * std::numbers::pi / response;
    const double x0 = s.displacement;
    const double v0 = s.velocity;
    zeta = std::max(zeta, 0.0);
    if (std::abs(zeta - 1) < 1e-6) {
        const double b = v0 + w0 * x0;
        const double e = std::exp(-w0 * t);
        return {(x0 + b * t) * e, (b - w0 * (x0 + b * t)) * e};
    }
    if (zeta < 1) {
        const double wd = w0 * std::sqrt(1 - zeta * zeta);
        const double b = (v0 + zeta * w0 * x0) / wd;
        const double e = std::exp(-zeta * w0 * t);
        const double c = std::cos(wd * t);
        const double sn = std::sin(wd * t);
        const double x = e * (x0 * c + b * sn);
        const double v = -zeta * w0 * x + e * (-x0 * wd * sn + b * wd * c);
        return {x, v};
    }
    const double root = std::sqrt(zeta * zeta - 1);
    const double r1 = -w0 * (zeta - root);
    const double r2 = -w0 * (zeta + root);
    const double c2 = (v0 - r1 * x0) / (r2 - r1);
    const double c1 = x0 - c2;
    const double e1 = std::exp(r1 * t);
    const double e2 = std::exp(r2 * t);
    return {c1 * e1 + c2 * e2, r1 * c1 * e1 + r2 * c2 * e2};
}

AnimatedValue::AnimatedValue(double value, double precision)
    : m_value(value), m_target(value), m_precision(precision)
{
}

void AnimatedValue::jumpTo(double value)
{
    m_value = m_target = value;
    m_velocity = 0;
    m_active = false;
}

void AnimatedValue::animateTo(double target, const Animation& animation, double now)
{
    if (target == m_target && (m_active || m_value == target))
        return;
    m_target = target;
    m_animation = animation;
    m_from = m_value;
    m_start = now;
    m_last = now;
    m_active = true;
    const bool instant = animation.isSpring() ? !(animation.response > 0)
                                              : !(animation.duration > 0) && !(animation.delay > 0);
    if (instant)
        jumpTo(target);
}

void AnimatedValue::advance(double now)
{
    if (!m_active)
        return;
    const double begin = m_start + m_animation.delay;
    if (m_animation.isSpring()) {
        const double from = std::max(m_last, begin);
        m_last = std::max(m_last, now);
        if (now <= from)
            return;
        const auto s = stepSpring({m_value - m_target, m_velocity}, m_animation.response,
                                  m_animation.dampingFraction, now - from);
        m_value = m_target + s.displacement;
        m_velocity = s.velocity;
        if (std::abs(s.displacement) < m_precision && std::abs(s.velocity) < m_precision * 10)
            settle();
        return;
    }
    const double elapsed = now - begin;
    const double previous = m_value;
    m_value = m_from + (m_target - m_from) * m_animation.progress(elapsed);
    const double dt = now - m_last;
    if (dt > 0)
        m_velocity = (m_value - previous) / dt;
    m_last = std::max(m_last, now);
    if (elapsed >= m_animation.duration)
        settle();
}

void AnimatedValue::settle()
{
    m_value = m_target;
    m_velocity = 0;
    m_active = false;
}

} // namespace eavesly::detail
