#include "Pinwell/ui-kit/ContextApplicationIcon.h"

#include "Pinwell/ui-kit/ContextApplicationIconCache.h"
#include "Pinwell/ui-kit/ControlPainting.h"
#include "Pinwell/ui-kit/DesktopApplicationIcons.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QPainter>

namespace pinwell {

namespace {

constexpr qreal placeholderRadius = 0.24;
constexpr double placeholderOpacity = 0.11;

} // namespace

const std::optional<QIcon>& genericApplicationIconOnce()
{
    static const std::optional<QIcon> icon = genericApplicationIcon();
    return icon;
}

ContextApplicationIcon::ContextApplicationIcon(ContextApplicationIconCache& cache,
                                               std::optional<QString> applicationId, int size,
                                               bool showsPlaceholder,
                                               bool usesGenericApplicationFallback, QWidget* parent)
    : QWidget(parent), m_applicationId(std::move(applicationId)), m_size(size),
      m_showsPlaceholder(showsPlaceholder),
      m_usesGenericApplicationFallback(usesGenericApplicationFallback), m_cache(cache)
{
    installControlAccessibility();
    setFixedSize(size, size);
}

void ContextApplicationIcon::setApplicationId(std::optional<QString> identifier)
{
    m_applicationId = std::move(identifier);
    update();
}

void ContextApplicationIcon::paintEvent(QPaintEvent*)
{
    if (!m_showsPlaceholder && !m_cache.icon(m_applicationId))
        return;
    QPainter painter(this);
    paintApplicationIcon(painter, QRectF(0, 0, m_size, m_size), &m_cache, m_applicationId,
                         m_usesGenericApplicationFallback);
}

void paintApplicationIcon(QPainter& painter, const QRectF& square,
                          ContextApplicationIconCache* cache,
                          const std::optional<QString>& applicationId, bool genericFallback)
{
    paintApplicationIcon(painter, square, cache ? cache->icon(applicationId) : std::nullopt,
                         genericFallback);
}

void paintApplicationIcon(QPainter& painter, const QRectF& square, std::optional<QIcon> icon,
                          bool genericFallback)
{
    if (!icon && genericFallback)
        icon = genericApplicationIconOnce();
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (icon) {
        // Stretched to the square, like any image given a frame.
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        const QPixmap pixmap = icon->pixmap(square.size().toSize(), ratio);
        painter.drawPixmap(square, pixmap, QRectF(pixmap.rect()));
    } else {
        controls::fillPath(
            painter, controls::continuousRoundedRect(square, square.width() * placeholderRadius),
            PinwellPalette::white(placeholderOpacity));
    }
    painter.restore();
}

} // namespace pinwell
