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

// Looked up once per process and kept.
const std::optional<QIcon>& genericIcon()
{
    static const std::optional<QIcon> icon = genericApplicationIcon();
    return icon;
}

} // namespace

ContextApplicationIcon::ContextApplicationIcon(ContextApplicationIconCache& cache,
                                               std::optional<QString> bundleIdentifier, int size,
                                               bool showsPlaceholder,
                                               bool usesGenericApplicationFallback, QWidget* parent)
    : QWidget(parent), m_bundleIdentifier(std::move(bundleIdentifier)), m_size(size),
      m_showsPlaceholder(showsPlaceholder),
      m_usesGenericApplicationFallback(usesGenericApplicationFallback), m_cache(cache)
{
    installControlAccessibility();
    setFixedSize(size, size);
}

void ContextApplicationIcon::setBundleIdentifier(std::optional<QString> identifier)
{
    m_bundleIdentifier = std::move(identifier);
    update();
}

void ContextApplicationIcon::paintEvent(QPaintEvent*)
{
    std::optional<QIcon> icon = m_cache.icon(m_bundleIdentifier);
    if (!icon && !m_showsPlaceholder)
        return;
    if (!icon && m_usesGenericApplicationFallback)
        icon = genericIcon();
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRect square(0, 0, m_size, m_size);
    if (icon) {
        // Stretched to the square, like any image given a frame.
        const QPixmap pixmap = icon->pixmap(square.size(), devicePixelRatioF());
        painter.drawPixmap(QRectF(square), pixmap, QRectF(pixmap.rect()));
        return;
    }
    controls::fillPath(painter, controls::continuousRoundedRect(square, m_size * placeholderRadius),
                       PinwellPalette::white(placeholderOpacity));
}

} // namespace pinwell
