#include "Pinwell/dashboard/CuePainting.h"

#include "Pinwell/ui-kit/TemplateImage.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

namespace pinwell::cue_painting {

namespace {

// A line as it is drawn and the width it takes. Given a width, its breaks are turned into spaces
// and it is cut at the end to fit; without one it is measured as it is.
struct LaidLine {
    QString shown;
    qreal advance = 0;
};

struct LineKey {
    QString text;
    std::optional<qreal> width;
    QFont font;
    bool operator==(const LineKey&) const = default;
};

size_t qHash(const LineKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.width.value_or(-1), key.font);
}

// Cards and rows draw the same lines on every repaint, and a line laid out costs far more than
// its drawing: each text is cut and measured once per width and font. A text, width or font
// that changes makes a key of its own; a full store starts again empty.
LaidLine laidLine(const QString& text, std::optional<qreal> width, const QFont& font)
{
    static constexpr qsizetype capacity = 4096;
    static QHash<LineKey, LaidLine> lines;
    LineKey key{text, width, font};
    if (const auto found = lines.constFind(key); found != lines.constEnd())
        return *found;
    const QFontMetricsF metrics(font);
    QString shown = text;
    if (width) {
        shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
        shown = metrics.elidedText(shown, Qt::ElideRight, *width);
    }
    const LaidLine line{shown, metrics.horizontalAdvance(shown)};
    if (lines.size() >= capacity)
        lines.clear();
    lines.insert(std::move(key), line);
    return line;
}

} // namespace

void drawGlyph(QPainter& painter, Hugeicon icon, const QPointF& centre, qreal side,
               const QColor& tint)
{
    static QHash<int, std::optional<TemplateImage>> images;
    auto found = images.find(int(icon));
    if (found == images.end())
        found = images.insert(int(icon), image(icon));
    if (*found)
        (*found)->paint(painter, QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side),
                        tint);
}

qreal drawLine(QPainter& painter, const LanguageStore& language, const QRectF& rect,
               const QString& text, PinwellTextStyle style, const QColor& color,
               Qt::Alignment alignment, std::optional<qreal> pointSize)
{
    const QFont font = windowTextFont(style, pointSize, language);
    const LaidLine line = laidLine(text, rect.width(), font);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, int(alignment) | Qt::TextSingleLine, line.shown);
    return line.advance;
}

qreal lineWidth(const LanguageStore& language, const QString& text, PinwellTextStyle style,
                std::optional<qreal> pointSize)
{
    return laidLine(text, std::nullopt, windowTextFont(style, pointSize, language)).advance;
}

void drawParagraph(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                   const QColor& color, int maxLines)
{
    if (maxLines <= 0)
        return;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(painter.layoutDirection());
    layout.setTextOption(option);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(color);
    layout.beginLayout();
    qreal y = rect.top();
    for (int n = 0; n < maxLines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(rect.width());
        if (y + metrics.height() > rect.bottom() + 0.5)
            break;
        const bool last = n == maxLines - 1 || y + 2 * metrics.height() > rect.bottom() + 0.5;
        const QString piece = text.mid(line.textStart(), last ? -1 : line.textLength());
        if (last) {
            QString rest = piece.simplified();
            painter.drawText(QRectF(rect.left(), y, rect.width(), metrics.height()),
                             Qt::AlignLeft | Qt::TextSingleLine,
                             metrics.elidedText(rest, Qt::ElideRight, rect.width()));
            break;
        }
        painter.drawText(QRectF(rect.left(), y, rect.width(), metrics.height()),
                         Qt::AlignLeft | Qt::TextSingleLine, piece.trimmed());
        y += metrics.height();
    }
    layout.endLayout();
}

void drawImageData(QPainter& painter, const QRectF& rect, const std::optional<QImage>& image)
{
    if (image && !image->isNull())
        painter.drawImage(rect, *image);
}

QRectF mirrored(const QRectF& r, const QRectF& within, bool rightToLeft)
{
    if (!rightToLeft)
        return r;
    return QRectF(within.left() + within.right() - r.right(), r.top(), r.width(), r.height());
}

} // namespace pinwell::cue_painting
