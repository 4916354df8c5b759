#include "WindowPatch.h"

#include <QBackingStore>
#include <QGraphicsEffect>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <cmath>

namespace eavesly::detail {

bool movesByWholePixels(const QTransform& transform)
{
    return transform.type() <= QTransform::TxTranslate &&
           transform.dx() == std::floor(transform.dx()) &&
           transform.dy() == std::floor(transform.dy());
}

namespace {

// Whether anything would be painted over `area` of `widget` after it (a view stacked above it,
// one of its own children) or would change how it looks (a graphics effect on its way up).
bool isCoveredOrAffected(const QWidget& widget, QRect area)
{
    for (const QObject* child : widget.children()) {
        const auto* view = qobject_cast<const QWidget*>(child);
        if (view && view->isVisible() && !view->isWindow() && view->geometry().intersects(area))
            return true;
    }
    for (const QWidget* w = &widget; w && !w->isWindow(); w = w->parentWidget()) {
        if (w->graphicsEffect() && w->graphicsEffect()->isEnabled())
            return true;
        const QWidget* parent = w->parentWidget();
        area.translate(w->pos());
        const auto& siblings = parent->children();
        for (auto it = siblings.begin() + siblings.indexOf(w) + 1; it != siblings.end(); ++it) {
            const auto* view = qobject_cast<const QWidget*>(*it);
            if (view && view->isVisible() && !view->isWindow() && view->geometry().intersects(area))
                return true;
        }
    }
    return false;
}

} // namespace

void WindowPatch::setArea(const QRect& area)
{
    if (area == m_area)
        return;
    m_area = area;
    forget();
}

void WindowPatch::forget()
{
    m_background = QImage();
    m_known = QRegion();
}

QPoint WindowPatch::ownerOffset() const
{
    return m_owner.mapTo(m_owner.window(), QPoint(0, 0));
}

bool WindowPatch::paintsWindow(const QPainter& painter) const
{
    QBackingStore* store = m_owner.window()->backingStore();
    const QPaintEngine* engine = painter.paintEngine();
    return store && engine && engine->paintDevice() == store->paintDevice();
}

void WindowPatch::keepBackground(const QPainter& painter, const QRegion& region)
{
    const QRegion fresh = region & m_area;
    // A paint elsewhere (a grab, a graphics effect's source) leaves the window as it is.
    if (fresh.isEmpty() || !paintsWindow(painter))
        return;
    const QPaintDevice* device = painter.paintEngine()->paintDevice();
    const QTransform transform = painter.deviceTransform();
    const QPoint offset = ownerOffset();
    if (device->devType() != QInternal::Image || !movesByWholePixels(transform) ||
        QPoint(int(transform.dx()), int(transform.dy())) != offset) {
        forget();
        return;
    }
    const auto& image = *static_cast<const QImage*>(device);
    if (image.devicePixelRatio() != 1) {
        forget();
        return;
    }
    if (m_background.size() != m_area.size() || m_background.format() != image.format() ||
        m_offset != offset) {
        m_background = QImage(m_area.size(), image.format());
        m_offset = offset;
        m_known = QRegion();
    }
    // The views below have painted the region; the owner has not drawn over it yet.
    QPainter copy(&m_background);
    copy.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& rect : fresh)
        copy.drawImage(rect.topLeft() - m_area.topLeft(), image, rect.translated(offset));
    m_known += fresh;
}

bool WindowPatch::isReady() const
{
    return !m_area.isEmpty() && !m_background.isNull() && m_offset == ownerOffset() &&
           (QRegion(m_area) - m_known).isEmpty();
}

const QImage& WindowPatch::compose(const std::function<void(QPainter&)>& draw)
{
    if (m_frame.size() != m_background.size() || m_frame.format() != m_background.format())
        m_frame = QImage(m_background.size(), m_background.format());
    QPainter painter(&m_frame);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, m_background);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.translate(-m_area.topLeft());
    draw(painter);
    return m_frame;
}

bool WindowPatch::paintComposed(QPainter& painter, const std::function<void(QPainter&)>& draw)
{
    if (!paintsWindow(painter) || !isReady())
        return false;
    const QImage& frame = compose(draw);
    const auto mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(m_area.topLeft(), frame);
    painter.setCompositionMode(mode);
    return true;
}

bool WindowPatch::paintToWindow(const std::function<void(QPainter&)>& draw)
{
    if (!isReady() || !m_owner.isVisible() || !m_owner.updatesEnabled())
        return false;
    QWidget* top = m_owner.window();
    QBackingStore* store = top->backingStore();
    QWindow* handle = top->windowHandle();
    if (!store || !handle || !handle->isExposed() || store->size() != top->size())
        return false;
    QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image ||
        static_cast<QImage*>(device)->format() != m_background.format() ||
        static_cast<QImage*>(device)->devicePixelRatio() != 1 ||
        isCoveredOrAffected(m_owner, m_area))
        return false;
    const QImage& frame = compose(draw);
    const QRect target = m_area.translated(m_offset);
    store->beginPaint(target);
    {
        QPainter painter(store->paintDevice());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(target.topLeft(), frame);
    }
    store->endPaint();
    store->flush(target, handle);
    return true;
}

} // namespace eavesly::detail
