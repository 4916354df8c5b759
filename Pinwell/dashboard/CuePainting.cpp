#include "Pinwell/dashboard/CuePainting.h"

#include "Pinwell/ui-kit/TemplateImage.h"
#include "Pinwell/ui-kit/TextDirection.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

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
    painter.drawText(
        rect,
        ownTextDirectionFlags(int(alignment) | Qt::TextSingleLine, painter.layoutDirection(), text),
        line.shown);
    return line.advance;
}

qreal lineWidth(const LanguageStore& language, const QString& text, PinwellTextStyle style,
                std::optional<qreal> pointSize)
{
    return laidLine(text, std::nullopt, windowTextFont(style, pointSize, language)).advance;
}

QRectF mirrored(const QRectF& r, const QRectF& within, bool rightToLeft)
{
    if (!rightToLeft)
        return r;
    return QRectF(within.left() + within.right() - r.right(), r.top(), r.width(), r.height());
}

} // namespace pinwell::cue_painting
