#include "Pinwell/dashboard/AnimatedScroll.h"

#include "Pinwell/dashboard/SpringMotion.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <cmath>

namespace pinwell {

AnimatedScroll::AnimatedScroll(QScrollBar* bar, platform::Clock& clock, QObject* parent)
    : QObject(parent), m_bar(bar),
      m_motion(new SpringMotion(clock, eavesly::Animation::easeOut(0.16), bar->value(), 0.5, this))
{
    connect(m_motion, &SpringMotion::valueChanged, this, [this](double value) {
        m_setting = true;
        m_bar->setValue(int(std::lround(value)));
        m_setting = false;
    });
    // A scroll of the person's own stops the reveal where it is.
    connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_setting && m_motion->isMoving())
            m_motion->moveTo(value, false);
    });
}

bool AnimatedScroll::isMoving() const
{
    return m_motion->isMoving();
}

void AnimatedScroll::scrollTo(int value, bool animated)
{
    const int target = std::clamp(value, m_bar->minimum(), m_bar->maximum());
    if (!m_motion->isMoving())
        m_motion->moveTo(m_bar->value(), false);
    m_motion->moveTo(target, animated && target != m_bar->value());
}

void AnimatedScroll::reveal(QAbstractItemView& view, const QModelIndex& index, bool animated)
{
    // Where the view's own scrolling would put the item, reached with the reveal's motion.
    const int before = m_bar->value();
    view.scrollTo(index, QAbstractItemView::PositionAtCenter);
    const int target = m_bar->value();
    m_bar->setValue(before);
    scrollTo(target, animated);
}

} // namespace pinwell
