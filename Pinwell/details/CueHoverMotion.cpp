/*
 * Works out each card's hover progress from the clock instead of adding up frames, so a late frame
 * does not slow the motion. setHovered records a start value, a target and a start time, progress
 * computes the current value from them, and tick announces changes until the cards have settled. A
 * card without an entry is at rest.
 */
#include "Pinwell/details/CueHoverMotion.h"

#include <QEasingCurve>
#include <algorithm>

namespace pinwell {

namespace {

// Ease in and out: the cubic curve through (0.42, 0) and (0.58, 1).
double eased(double t)
{
    static const QEasingCurve curve = [] {
        QEasingCurve bezier(QEasingCurve::BezierSpline);
        bezier.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return bezier;
    }();
    return curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

} // namespace

CueHoverMotion::CueHoverMotion(platform::Clock& clock, std::function<bool()> reduceMotion,
                               QObject* parent)
    : QObject(parent), m_clock(clock), m_reduceMotion(std::move(reduceMotion)),
      m_frame(clock.makeTimer())
{
    m_frame->onTimeout = [this] { tick(); };
}

CueHoverMotion::~CueHoverMotion() = default;

double CueHoverMotion::linear(const Motion& motion) const
{
    // 40 ms into the 160 ms gives 0.25; later times stay at 1.
    const double elapsed = std::chrono::duration<double>(m_clock.monotonic() - motion.start) /
                           std::chrono::duration<double>(duration);
    return std::clamp(elapsed, 0.0, 1.0);
}

double CueHoverMotion::progress(const QUuid& card) const
{
    const auto found = m_motions.constFind(card);
    if (found == m_motions.constEnd())
        return 0;
    return found->from + (found->to - found->from) * eased(linear(*found));
}

bool CueHoverMotion::isMoving() const
{
    return m_frame->isActive();
}

void CueHoverMotion::setHovered(const QUuid& card, bool hovered)
{
    const double target = hovered ? 1 : 0;
    const auto found = m_motions.constFind(card);
    // A missing entry counts as target 0, so repeating the current state neither restarts the
    // motion nor sends a signal.
    if (found == m_motions.constEnd() ? target == 0 : found->to == target)
        return;
    if (m_reduceMotion()) {
        // Equal ends mean settled: progress gives 1 at once and tick passes the card over.
        if (hovered)
            m_motions.insert(card, Motion{1, 1, m_clock.monotonic()});
        else
            m_motions.remove(card);
        emit changed(card);
        return;
    }
    // A card turned back halfway starts its new way from where it is.
    m_motions.insert(card, Motion{progress(card), target, m_clock.monotonic()});
    emit changed(card);
    if (!m_frame->isActive())
        m_frame->start(frame);
}

void CueHoverMotion::tick()
{
    bool moving = false;
    QList<QUuid> moved;
    for (auto it = m_motions.begin(); it != m_motions.end(); ++it) {
        if (it->from == it->to)
            continue;
        moved.append(it.key());
        // Marks the card as settled; it is already in moved, so its final position is still
        // announced.
        if (linear(*it) >= 1)
            it->from = it->to;
        else
            moving = true;
    }
    for (const QUuid& card : moved)
        if (const Motion motion = m_motions.value(card); motion.from == 0 && motion.to == 0)
            m_motions.remove(card);
    if (!moving)
        m_frame->stop();
    // Signals go out after the timer is stopped and the table is tidied. A slot may call
    // setHovered, and a timer it starts must not be stopped by this tick.
    for (const QUuid& card : moved)
        emit changed(card);
}

} // namespace pinwell
