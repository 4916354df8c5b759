#include "Pinwell/dashboard/SlidingSidebar.h"

#include "Pinwell/dashboard/SpringMotion.h"

#include <QEvent>
#include <cmath>

namespace pinwell {

SlidingSidebar::SlidingSidebar(QWidget* sidebar, platform::Clock& clock, QWidget* parent)
    : QWidget(parent), m_sidebar(sidebar),
      m_motion(new SpringMotion(clock, SpringMotion::dashboard, 1, 0.001, this))
{
    setObjectName(QStringLiteral("SidebarColumn"));
    sidebar->setParent(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    connect(m_motion, &SpringMotion::valueChanged, this, &SlidingSidebar::follow);
    follow(1);
}

double SlidingSidebar::progress() const
{
    return m_motion->value();
}

bool SlidingSidebar::isMoving() const
{
    return m_motion->isMoving();
}

void SlidingSidebar::setShown(bool shown, bool animated)
{
    m_shown = shown;
    if (shown)
        show();
    m_motion->moveTo(shown ? 1 : 0, animated);
}

void SlidingSidebar::follow(double progress)
{
    // The spring may overshoot a little past either end; the column never grows past the
    // sidebar nor shrinks below nothing.
    const int full = m_sidebar->minimumWidth();
    const int width = int(std::lround(std::clamp(progress, 0.0, 1.0) * full));
    setFixedWidth(width);
    placeSidebar();
    if (!m_shown && !m_motion->isMoving())
        hide();
    emit moved(progress);
}

void SlidingSidebar::placeSidebar()
{
    // The sidebar keeps its size and moves; the column shows the part that is in the window.
    const int full = m_sidebar->minimumWidth();
    const int x = layoutDirection() == Qt::RightToLeft ? 0 : width() - full;
    m_sidebar->setGeometry(x, 0, full, height());
}

void SlidingSidebar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeSidebar();
}

void SlidingSidebar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_motion->finish();
}

void SlidingSidebar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        placeSidebar();
}

} // namespace pinwell
