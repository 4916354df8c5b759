/*
 * Paints a picture, a title and a wrapped message as one vertically centred stack, or nothing
 * while the title is empty. `setTexts` keeps the English texts and asks for a repaint;
 * `paintEvent` looks them up, measures the stack and then draws it from the top down. The picture
 * is loaded once, in the constructor, and when that fails the text is centred without it.
 */
#include "Pinwell/dashboard/DashboardEmptyState.h"

#include "Pinwell/dashboard/CuePainting.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/ui-kit/CanonicalPeekImage.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QFontMetricsF>
#include <QPainter>

namespace pinwell {

DashboardEmptyState::DashboardEmptyState(const LanguageStore& language, QWidget* parent)
    : QWidget(parent), m_language(language)
{
    setObjectName(QStringLiteral("DashboardEmptyState"));
    if (const auto picture = loadCanonicalPeekImage())
        m_picture = *picture;
}

void DashboardEmptyState::setTexts(const QString& title, const QString& message)
{
    m_title = title;
    m_message = message;
    setAccessibleName(title.isEmpty() ? QString()
                                      : m_language.lookup(title) + QStringLiteral(". ") +
                                            m_language.lookup(message));
    update();
}

void DashboardEmptyState::paintEvent(QPaintEvent*)
{
    if (m_title.isEmpty())
        return;
    QPainter painter(this);
    painter.setLayoutDirection(layoutDirection());
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QString title = m_language.lookup(m_title);
    const QString message = m_language.lookup(m_message);
    const QFont titleFont = windowTextFont(PinwellTextStyle::emptyTitle, std::nullopt, m_language);
    const QFont bodyFont = windowTextFont(PinwellTextStyle::body, std::nullopt, m_language);
    // The message is at most 340 wide and keeps 16 free on either side in a narrow widget: a width
    // of 300 gives 268.
    const qreal width = std::min<qreal>(340, this->width() - 32);
    // Measured with the font, width and flags used to draw it below, so the drawn lines fit the
    // measured height. The 1000 is just room to wrap in.
    const QRectF messageBounds = QFontMetricsF(bodyFont).boundingRect(
        QRectF(0, 0, width, 1000), Qt::AlignHCenter | Qt::TextWordWrap, message);
    const qreal titleHeight = QFontMetricsF(titleFont).height();
    const qreal pictureHeight = m_picture.isNull() ? 0 : 64 + 14;
    const qreal total = pictureHeight + titleHeight + 6 + messageBounds.height();
    // Negative when the stack is taller than the widget; it then overflows equally at top and
    // bottom.
    qreal y = (height() - total) / 2;
    if (!m_picture.isNull()) {
        const QSizeF fitted = QSizeF(m_picture.size()).scaled(64, 64, Qt::KeepAspectRatio);
        painter.drawImage(
            QRectF((this->width() - fitted.width()) / 2, y, fitted.width(), fitted.height()),
            m_picture);
        y += pictureHeight;
    }
    painter.setFont(titleFont);
    painter.setPen(PinwellPalette::grey950());
    painter.drawText(QRectF(0, y, this->width(), titleHeight), Qt::AlignCenter, title);
    y += titleHeight + 6;
    painter.setFont(bodyFont);
    painter.setPen(PinwellPalette::grey600());
    painter.drawText(QRectF((this->width() - width) / 2, y, width, messageBounds.height()),
                     Qt::AlignHCenter | Qt::TextWordWrap, message);
}

} // namespace pinwell
