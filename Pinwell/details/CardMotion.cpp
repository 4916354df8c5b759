/*
 * Keeps one number per card, eased between 0 and 1, and announces each step. A new target puts the
 * card in the moving set and starts the shared timer; each timeout advances the moving cards, lets
 * the settled ones go and stops the timer once none is left.
 */
#include "Pinwell/details/CardMotion.h"

namespace pinwell {

CardMotion::CardMotion(platform::Clock& clock, std::function<bool()> reduceMotion,
                       eavesly::Animation animation, QObject* parent)
    : QObject(parent), m_clock(clock), m_reduceMotion(std::move(reduceMotion)),
      m_animation(animation), m_frame(clock.makeTimer())
{
    m_frame->onTimeout = [this] { tick(); };
}

CardMotion::~CardMotion() = default;

double CardMotion::now() const
{
    return std::chrono::duration<double>(m_clock.monotonic()).count();
}

double CardMotion::progress(const QUuid& card) const
{
    const auto found = m_values.find(card);
    if (found == m_values.end())
        return 0;
    found->advance(now());
    return found->value();
}

bool CardMotion::isMoving() const
{
    return m_frame->isActive();
}

void CardMotion::setActive(const QUuid& card, bool active)
{
    const double target = active ? 1 : 0;
    auto found = m_values.find(card);
    // A card without an entry rests at 0, so sending it to rest changes nothing, and repeating its
    // current target does not start the animation over.
    if (found == m_values.end() ? target == 0 : found->target() == target)
        return;
    if (m_reduceMotion()) {
        // The jump also cancels a run already under way, so no later frame goes on with the old
        // animation.
        m_moving.remove(card);
        if (active)
            m_values.insert(card, eavesly::detail::AnimatedValue(1, 0.005));
        else
            m_values.remove(card);
        if (m_moving.isEmpty())
            m_frame->stop();
        emit changed(card);
        return;
    }
    if (found == m_values.end())
        found = m_values.insert(card, eavesly::detail::AnimatedValue(0, 0.005));
    // A card turned back halfway starts its new way from where it is.
    found->advance(now());
    found->animateTo(target, m_animation, now());
    m_moving.insert(card);
    emit changed(card);
    if (!m_frame->isActive())
        m_frame->start(frame);
}

void CardMotion::tick()
{
    const double time = now();
    // A copy, since the loop takes cards out of the set while it walks over them.
    const QList<QUuid> moved = m_moving.values();
    for (const QUuid& card : moved) {
        auto found = m_values.find(card);
        if (found == m_values.end()) {
            m_moving.remove(card);
            continue;
        }
        found->advance(time);
        if (found->isSettled()) {
            m_moving.remove(card);
            // A card settled at 1 keeps its entry so that `progress` goes on giving 1.
            if (found->value() == 0)
                m_values.erase(found);
        }
    }
    if (m_moving.isEmpty())
        m_frame->stop();
    for (const QUuid& card : moved)
        emit changed(card);
}

} // namespace pinwell
