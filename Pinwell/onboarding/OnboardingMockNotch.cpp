/*
 * Paints a small black notch and, once the cue is shown, an optional picture centred in the square
 * below its bar. The picture is fixed at construction; afterwards only the shown flag changes, and
 * it causes a repaint but no new layout.
 */
#include "Pinwell/onboarding/OnboardingMockNotch.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/ControlPainting.h"

#include <QPainter>
#include <QPainterPath>

namespace pinwell {

namespace {

// A rectangle whose two bottom corners are rounded (continuous), its top corners square.
QPainterPath bottomRounded(const QRectF& rect, qreal radius)
{
    // Rounds all four corners, then unites the shape with a plain rectangle over the upper half,
    // which squares the top ones. The radius has to fit in the lower half: for the bar that is 8
    // within 11.
    QPainterPath path = controls::continuousRoundedRect(rect, radius);
    QPainterPath top;
    top.addRect(QRectF(rect.x(), rect.y(), rect.width(), rect.height() / 2));
    return path.united(top);
}

} // namespace

OnboardingMockNotch::OnboardingMockNotch(const LanguageStore& language, std::optional<QImage> image,
                                         QWidget* parent)
    : QWidget(parent), m_language(language), m_image(std::move(image))
{
    installControlAccessibility();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void OnboardingMockNotch::setCueShown(bool shown)
{
    if (shown == m_cueShown)
        return;
    m_cueShown = shown;
    update();
}

QString OnboardingMockNotch::accessibleLabel() const
{
    return m_language.lookup(QStringLiteral("Cue returns with your example"));
}

QSize OnboardingMockNotch::sizeHint() const
{
    // Depends on having an image, not on whether the cue shows, so the surroundings do not move
    // when it appears: 22 + 76 = 98 high with an image, 22 without.
    return {columnWidth, barHeight + (m_image ? imageSide : 0)};
}

void OnboardingMockNotch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF column(0, 0, columnWidth, sizeHint().height());
    painter.fillPath(bottomRounded(column, 12), Qt::black);
    painter.fillPath(bottomRounded(QRectF(0, 0, columnWidth, barHeight), 8), Qt::black);
    if (!m_image || !m_cueShown)
        return;
    // Kept in proportion inside the square below the bar.
    QSizeF size = m_image->deviceIndependentSize();
    // An image of 100 x 50 becomes 76 x 38 and is drawn at x = (144 - 76) / 2 = 34 and y = 22 +
    // (76 - 38) / 2 = 41.
    size.scale(imageSide, imageSide, Qt::KeepAspectRatio);
    const QRectF target((columnWidth - size.width()) / 2,
                        barHeight + (imageSide - size.height()) / 2, size.width(), size.height());
    painter.drawImage(target, *m_image);
}

} // namespace pinwell
