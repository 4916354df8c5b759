#include "Pinwell/dashboard/SlidingColumn.h"

#include "Pinwell/dashboard/SpringMotion.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <cmath>

namespace pinwell {

SlidingColumn::SlidingColumn(QWidget* panel, Edge edge, bool fades, platform::Clock& clock,
                             QWidget* parent)
    : QWidget(parent), m_panel(panel), m_edge(edge), m_fades(fades),
      m_motion(new SpringMotion(clock, SpringMotion::dashboard, 1, 0.001, this))
{
    panel->setParent(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    connect(m_motion, &SpringMotion::valueChanged, this, &SlidingColumn::follow);
    follow(1);
}

double SlidingColumn::progress() const
{
    return m_motion->value();
}

bool SlidingColumn::isMoving() const
{
    return m_motion->isMoving();
}

void SlidingColumn::setShown(bool shown, bool animated)
{
    m_shown = shown;
    if (shown)
        show();
    m_motion->moveTo(shown ? 1 : 0, animated);
}

void SlidingColumn::follow(double progress)
{
    // The spring may overshoot a little past either end; the column never grows past the panel
    // nor shrinks below nothing.
    const double in = std::clamp(progress, 0.0, 1.0);
    const int full = m_panel->minimumWidth();
    setFixedWidth(int(std::lround(in * full)));
    placePanel();
    if (m_fades) {
        // Faded only on the way: settled in place, the panel paints as usual.
        auto* fade = qobject_cast<QGraphicsOpacityEffect*>(m_panel->graphicsEffect());
        if (in >= 1) {
            if (fade)
                m_panel->setGraphicsEffect(nullptr);
        } else {
            if (!fade) {
                fade = new QGraphicsOpacityEffect(m_panel);
                m_panel->setGraphicsEffect(fade);
            }
            fade->setOpacity(in);
        }
    }
    if (!m_shown && !m_motion->isMoving())
        hide();
    emit moved(progress);
}

void SlidingColumn::placePanel()
{
    // The panel keeps its size and moves; the column shows the part that is in the window, the
    // part at the side away from the window's edge.
    const int full = m_panel->minimumWidth();
    const bool pinnedLeft = (layoutDirection() == Qt::RightToLeft) != (m_edge == Edge::trailing);
    const int x = pinnedLeft ? 0 : width() - full;
    m_panel->setGeometry(x, 0, full, height());
}

void SlidingColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePanel();
}

void SlidingColumn::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_motion->finish();
}

void SlidingColumn::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        placePanel();
}

} // namespace pinwell
