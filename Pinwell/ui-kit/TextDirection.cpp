#include "Pinwell/ui-kit/TextDirection.h"

#include <QPainter>
#include <QStyle>

namespace pinwell {

std::optional<Qt::LayoutDirection> ownTextDirection(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        switch (QChar::direction(c)) {
        case QChar::DirL:
            return Qt::LeftToRight;
        case QChar::DirR:
        case QChar::DirAL:
            return Qt::RightToLeft;
        default:
            break;
        }
    }
    return std::nullopt;
}

int ownTextDirectionFlags(int flags, Qt::LayoutDirection direction, const QString& text)
{
    // Placed in the view's direction first: the forced direction would otherwise place it too.
    const int placed = int(QStyle::visualAlignment(direction, QFlag(flags)));
    const Qt::LayoutDirection own = ownTextDirection(text).value_or(direction);
    return placed | (own == Qt::RightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
}

void drawOwnDirectionText(QPainter& painter, const QRectF& area, int flags, const QString& text,
                          Qt::LayoutDirection direction)
{
    painter.drawText(area, ownTextDirectionFlags(flags, direction, text), text);
}

QString paragraphAt(const QString& text, qsizetype at)
{
    const qsizetype start = at <= 0 ? 0 : text.lastIndexOf(QLatin1Char('\n'), at - 1) + 1;
    const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
    return text.mid(start, end < 0 ? -1 : end - start);
}

} // namespace pinwell
