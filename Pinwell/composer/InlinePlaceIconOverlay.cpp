/*
 * Lays one image over the editor widget it is a child of, copying the parent's rectangle at
 * construction and again on every parent resize. The setters only store state and request a
 * repaint; painting combines that state and draws nothing until both an image and a rectangle are
 * set.
 */
#include "Pinwell/composer/InlinePlaceIconOverlay.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace pinwell {

InlinePlaceIconOverlay::InlinePlaceIconOverlay(QWidget* editor) : QWidget(editor)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QString());
    setGeometry(editor->rect());
    editor->installEventFilter(this);
    raise();
}

bool InlinePlaceIconOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The event is only observed, so the editor still handles its own resize.
    return false;
}

void InlinePlaceIconOverlay::setImage(std::optional<QImage> image)
{
    m_image = std::move(image);
    update();
}

void InlinePlaceIconOverlay::setIconRect(std::optional<QRectF> rect)
{
    m_iconRect = rect;
    update();
}

void InlinePlaceIconOverlay::setAppear(double appear)
{
    m_appear = std::clamp(appear, 0.0, 1.0);
    update();
}

void InlinePlaceIconOverlay::paintEvent(QPaintEvent*)
{
    if (!m_image || !m_iconRect)
        return;
    const double scale = 0.6 + 0.4 * m_appear;
    // For a 15 wide rectangle at appearance 0, the scale is 0.6 and the inset 3, leaving 9 in the
    // middle.
    const double inset = m_iconRect->width() * (1 - scale) / 2;
    const QRectF target = m_iconRect->adjusted(inset, inset, -inset, -inset);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(target, 3 * scale, 3 * scale);
    painter.setClipPath(clip);
    painter.setOpacity(m_appear);
    painter.drawImage(target, *m_image);
}

} // namespace pinwell
