#include "Pinwell/ui-kit/TextDirection.h"

#include <QPainter>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>

namespace pinwell {

namespace {

// The direction a strong letter gives its paragraph; none for digits, marks and punctuation.
std::optional<Qt::LayoutDirection> strongDirection(char32_t c)
{
    switch (QChar::direction(c)) {
    case QChar::DirL:
        return Qt::LeftToRight;
    case QChar::DirR:
    case QChar::DirAL:
        return Qt::RightToLeft;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<Qt::LayoutDirection> ownTextDirection(const QString& text)
{
    // A run set in an isolate (U+2066, U+2067 or U+2068 up to its U+2069) keeps its direction
    // to itself: the letters inside it do not decide the text's.
    int isolates = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (c >= 0x2066 && c <= 0x2068)
            ++isolates;
        else if (c == 0x2069)
            isolates = std::max(0, isolates - 1);
        else if (const auto direction = strongDirection(c); direction && isolates == 0)
            return direction;
    }
    return std::nullopt;
}

QString isolatedRun(const QString& text)
{
    return QChar(0x2068) + text + QChar(0x2069);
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

namespace {

qreal laidOutWidth(const QString& text, const QFont& font, Qt::LayoutDirection direction,
                   QPaintDevice* device)
{
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.isValid() ? line.naturalTextWidth() : 0;
}

std::optional<Qt::LayoutDirection> lastLetterDirection(const QString& text)
{
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        char32_t c = text[i].unicode();
        if (text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()) {
            c = QChar::surrogateToUcs4(text[i - 1], text[i]);
            --i;
        }
        if (const auto direction = strongDirection(c))
            return direction;
    }
    return std::nullopt;
}

// The first `length` characters, trimmed at the end, with an ellipsis that a direction mark
// binds to the last letter kept when that letter reads against the line's `direction`.
QString cutAt(const QString& text, qsizetype length, Qt::LayoutDirection direction)
{
    QString kept = text.left(length);
    while (!kept.isEmpty() && kept.back().isSpace())
        kept.chop(1);
    kept += QChar(0x2026);
    if (const auto last = lastLetterDirection(kept); last && *last != direction)
        kept += QChar(*last == Qt::RightToLeft ? 0x200F : 0x200E);
    return kept;
}

} // namespace

QString elidedInDirection(const QString& text, const QFont& font, qreal width,
                          Qt::LayoutDirection direction, QPaintDevice* device)
{
    if (laidOutWidth(text, font, direction, device) <= width)
        return text;
    QList<qsizetype> boundaries;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < text.size();
         at = finder.toNextBoundary())
        boundaries.append(at);
    // The longest start of the text that fits with its ellipsis; the ellipsis alone otherwise.
    const auto fits = [&](qsizetype at) {
        return laidOutWidth(cutAt(text, at, direction), font, direction, device) <= width;
    };
    const auto firstTooLong = std::partition_point(boundaries.cbegin(), boundaries.cend(), fits);
    return firstTooLong == boundaries.cbegin() ? cutAt(QString(), 0, direction)
                                               : cutAt(text, *std::prev(firstTooLong), direction);
}

QString paragraphAt(const QString& text, qsizetype at)
{
    const qsizetype start = at <= 0 ? 0 : text.lastIndexOf(QLatin1Char('\n'), at - 1) + 1;
    const qsizetype end = text.indexOf(QLatin1Char('\n'), start);
    return text.mid(start, end < 0 ? -1 : end - start);
}

} // namespace pinwell
