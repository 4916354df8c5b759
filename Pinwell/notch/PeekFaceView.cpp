/*
 * Draws the peek illustration, scaled and clipped, in a fixed strip and keeps its accessible name
 * in the chosen language.
 */
#include "Pinwell/notch/PeekFaceView.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/CanonicalPeekImage.h"

#include <QPainter>

namespace pinwell {

PeekFaceView::PeekFaceView(const LanguageStore& language, QWidget* parent)
    : QWidget(parent), m_language(language), m_image(loadCanonicalPeekImage())
{
    setFixedSize(54, 24);
    // Hover and clicks on the face reach the parent, which handles them for the whole pill.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    applyAccessibleName();
    connect(&language, &LanguageStore::selectionChanged, this, &PeekFaceView::applyAccessibleName);
}

void PeekFaceView::applyAccessibleName()
{
    setAccessibleName(m_language.lookup(QStringLiteral("Pinwell is ready")));
}

void PeekFaceView::paintEvent(QPaintEvent*)
{
    if (!m_image)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect());
    const QSizeF fitted = QSizeF(m_image->size()).scaled(33.5, 33.5, Qt::KeepAspectRatio);
    // The square runs from 10.25 to 43.75 across and from -5.5 to 28 down, so a square image loses
    // 5.5 at the top and 4 at the bottom.
    const QRectF frame((54 - 33.5) / 2, -5.5, 33.5, 33.5);
    QRectF target(QPointF(), fitted);
    target.moveCenter(frame.center());
    painter.drawImage(target, *m_image);
}

} // namespace pinwell
