/*
 * Draws a widget scaled, shifted and faded by a single progress value, where 0 is the entrance's
 * start and 1 the widget at rest. An entrance springs the live widget from 0 to 1 and then removes
 * the effect; a departure springs a picture of it from 1 to 0 and then deletes the label showing
 * it. Each spring belongs to the effect or label it drives and ends with it.
 */
#include "Pinwell/dashboard/EntranceEffect.h"

#include "Pinwell/dashboard/SpringMotion.h"
#include "Pinwell/ui-kit/AccessibilityHiding.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace pinwell {

EntranceEffect::EntranceEffect(const Entrance& entrance, QObject* parent)
    : QGraphicsEffect(parent), m_entrance(entrance)
{
}

void EntranceEffect::setProgress(double progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    update();
}

double EntranceEffect::scale() const
{
    // With a starting scale of 0.9, progress 0.5 gives 0.95 and an overshoot to 1.05 gives 1.005.
    // Scale and offset follow the overshoot, while opacity is clamped to its valid range.
    return m_entrance.scale + (1 - m_entrance.scale) * m_progress;
}

double EntranceEffect::opacity() const
{
    return m_entrance.fades ? std::clamp(m_progress, 0.0, 1.0) : 1.0;
}

QPointF EntranceEffect::offset() const
{
    return m_entrance.offset * (1 - m_progress);
}

void EntranceEffect::draw(QPainter* painter)
{
    // At rest the source is drawn directly, without going through a pixmap and a transform.
    if (m_progress >= 1 && m_progress <= 1.0001) {
        drawSource(painter);
        return;
    }
    QPoint origin;
    const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &origin);
    const QRectF bounds = boundingRect();
    const QPointF anchor(bounds.left() + bounds.width() * m_entrance.anchor.x(),
                         bounds.top() + bounds.height() * m_entrance.anchor.y());
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setOpacity(painter->opacity() * opacity());
    painter->translate(offset());
    // Moving to the anchor, scaling and moving back keeps the anchor point still: an anchor of
    // (0.5, 0) holds the middle of the top edge in place.
    painter->translate(anchor);
    painter->scale(scale(), scale());
    painter->translate(-anchor);
    painter->drawPixmap(origin, picture);
    painter->restore();
}

void EntranceEffect::play(QWidget* widget, const Entrance& entrance, platform::Clock& clock)
{
    auto* effect = new EntranceEffect(entrance, widget);
    widget->setGraphicsEffect(effect); // deletes an earlier entrance's effect and its spring
    auto* motion = new SpringMotion(clock, SpringMotion::dashboard, 0, 0.001, effect);
    QObject::connect(motion, &SpringMotion::valueChanged, effect,
                     [target = QPointer<QWidget>(widget), effect, motion](double progress) {
                         effect->setProgress(progress);
                         if (motion->isMoving() || !target)
                             return;
                         // Removing the effect deletes the spring, which is still sending: once it
                         // is done.
                         QMetaObject::invokeMethod(
                             target,
                             [target, effect = QPointer<EntranceEffect>(effect)] {
                                 // Another entrance may have started before this queued call runs;
                                 // its effect must stay.
                                 if (target && effect && target->graphicsEffect() == effect)
                                     target->setGraphicsEffect(nullptr);
                             },
                             Qt::QueuedConnection);
                     });
    motion->moveTo(1, true);
}

void EntranceEffect::playLeaving(QWidget* parent, const QPixmap& picture, const QRect& area,
                                 const Entrance& entrance, platform::Clock& clock)
{
    auto* leaving = new QLabel(parent);
    leaving->setObjectName(QStringLiteral("LeavingLayer"));
    // The picture lies above its siblings, so clicks have to pass through to them.
    leaving->setAttribute(Qt::WA_TransparentForMouseEvents);
    setHiddenFromAccessibility(leaving, true);
    leaving->setPixmap(picture);
    leaving->setGeometry(area);
    auto* effect = new EntranceEffect(entrance, leaving);
    // The first paint may come before the spring's first value and must show the picture
    // unchanged.
    effect->setProgress(1);
    leaving->setGraphicsEffect(effect);
    leaving->show();
    leaving->raise();
    auto* motion = new SpringMotion(clock, SpringMotion::dashboard, 1, 0.001, leaving);
    QObject::connect(motion, &SpringMotion::valueChanged, leaving,
                     [leaving, effect, motion](double progress) {
                         // A spring swinging below 0 would carry the picture past its end
                         // position. Deletion is deferred because the spring, a child of the
                         // label, is still sending.
                         effect->setProgress(std::max(progress, 0.0));
                         if (!motion->isMoving())
                             leaving->deleteLater();
                     });
    motion->moveTo(0, true);
}

} // namespace pinwell
