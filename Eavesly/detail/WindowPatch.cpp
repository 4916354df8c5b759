#include "WindowPatch.h"

#include <QBackingStore>
#include <QGraphicsEffect>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <cstring>

namespace eavesly::detail {

bool movesByWholePixels(const QTransform& transform)
{
    return transform.type() <= QTransform::TxTranslate &&
           transform.dx() == std::floor(transform.dx()) &&
           transform.dy() == std::floor(transform.dy());
}

namespace {

// Premultiplied `source` over `target`, rounded as the toolkit's own blending rounds.
QRgb over(QRgb source, QRgb target)
{
    const uint alpha = qAlpha(source);
    if (alpha == 255)
        return source;
    if (alpha == 0)
        return target;
    quint64 t =
        ((quint64(target) | (quint64(target) << 24)) & 0x00ff00ff00ff00ffULL) * (255 - alpha);
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
    t &= 0x00ff00ff00ff00ffULL;
    return source + (uint(t) | uint(t >> 24));
}

// Blends `piece` over `target` (both 32 bits a pixel, premultiplied), its top-left at `at`.
void blendOver(QImage& target, QPoint at, const QImage& piece)
{
    const QRect area = QRect(at, piece.size()) & target.rect();
    uchar* bits = target.bits();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(bits + y * target.bytesPerLine()) + area.left();
        const auto* source =
            reinterpret_cast<const QRgb*>(piece.constScanLine(y - at.y())) + (area.left() - at.x());
        for (int x = 0; x < area.width(); ++x)
            row[x] = over(source[x], row[x]);
    }
}

// Whether anything would be painted over `area` of `widget` after it (a view stacked above it,
// one of its own children) or would change how it looks (a graphics effect on its way up), or
// whether it is shown through a native window of its own below the top-level one.
bool isCoveredOrAffected(const QWidget& widget, QRect area)
{
    for (const QObject* child : widget.children()) {
        const auto* view = qobject_cast<const QWidget*>(child);
        if (view && view->isVisible() && !view->isWindow() && view->geometry().intersects(area))
            return true;
    }
    for (const QWidget* w = &widget; w && !w->isWindow(); w = w->parentWidget()) {
        if ((w->graphicsEffect() && w->graphicsEffect()->isEnabled()) ||
            w->testAttribute(Qt::WA_NativeWindow))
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
    // Frames are composed by blending premultiplied pixels of 32 bits.
    const bool blendable = image.format() == QImage::Format_ARGB32_Premultiplied ||
                           image.format() == QImage::Format_RGB32;
    if (image.devicePixelRatio() != 1 || !blendable) {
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

const QImage& WindowPatch::compose(const std::vector<Piece>& pieces)
{
    if (m_frame.size() != m_background.size() || m_frame.format() != m_background.format())
        m_frame = QImage(m_background.size(), m_background.format());
    std::memcpy(m_frame.bits(), m_background.constBits(), std::size_t(m_frame.sizeInBytes()));
    for (const Piece& piece : pieces)
        blendOver(m_frame, piece.origin - m_area.topLeft(), *piece.image);
    return m_frame;
}

bool WindowPatch::paintComposed(QPainter& painter, const std::vector<Piece>& pieces)
{
    if (!paintsWindow(painter) || !isReady())
        return false;
    const QImage& frame = compose(pieces);
    const auto mode = painter.compositionMode();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(m_area.topLeft(), frame);
    painter.setCompositionMode(mode);
    return true;
}

bool WindowPatch::paintToWindow(const std::vector<Piece>& pieces)
{
    if (!isReady() || !m_owner.isVisible() || !m_owner.updatesEnabled())
        return false;
    QWidget* top = m_owner.window();
    QBackingStore* store = top->backingStore();
    QWindow* handle = top->windowHandle();
    if (!store || !handle || !handle->isExposed() || store->size() != top->size())
        return false;
    QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto& image = *static_cast<QImage*>(device);
    const QRect target = m_area.translated(m_offset);
    if (image.format() != m_background.format() || image.devicePixelRatio() != 1 ||
        !image.rect().contains(target) || isCoveredOrAffected(m_owner, m_area))
        return false;
    const QImage& frame = compose(pieces);
    store->beginPaint(target);
    uchar* bits = image.bits() + target.top() * image.bytesPerLine() + target.left() * 4;
    for (int y = 0; y < target.height(); ++y)
        std::memcpy(bits + y * image.bytesPerLine(), frame.constScanLine(y),
                    std::size_t(target.width()) * 4);
    store->endPaint();
    store->flush(target, handle);
    return true;
}

} // namespace eavesly::detail
