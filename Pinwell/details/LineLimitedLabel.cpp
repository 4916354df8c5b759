#include "Pinwell/details/LineLimitedLabel.h"

#include "Pinwell/details/DetailsLabel.h"
#include "Pinwell/languages/LocaleTextForm.h"

#include <QEvent>
#include <QTextLayout>
#include <QtMath>
#include <functional>
#include <limits>

namespace pinwell {

namespace {

struct WrappedLine {
    QString text;
    qsizetype start; // where the line starts in the whole text
};

// Lays `paragraph` out in lines `width` wide, broken between words or, for a word too long for a
// line, anywhere; `each` sees every line.
void forEachLine(const QString& paragraph, const QFont& font, qreal width,
                 const std::function<void(const QTextLine&)>& each)
{
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        each(line);
    }
    layout.endLayout();
}

QList<WrappedLine> wrappedLinesAt(const QString& text, const QFont& font, int width)
{
    QList<WrappedLine> lines;
    qsizetype start = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        bool any = false;
        forEachLine(paragraph, font, width, [&](const QTextLine& line) {
            lines.append(
                {LocaleTextForm::lineOfRun(
                     paragraph, paragraph.mid(line.textStart(), line.textLength()).trimmed()),
                 start + line.textStart()});
            any = true;
        });
        if (!any)
            lines.append({QString(), start});
        start += paragraph.size() + 1;
    }
    return lines;
}

// The width of the text's widest paragraph as its lines are laid out: font metrics round each
// advance, and a label given their narrower sum would break its last word.
int naturalWidth(const QString& text, const QFont& font)
{
    qreal widest = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n')))
        forEachLine(paragraph, font, std::numeric_limits<short>::max(),
                    [&](const QTextLine& line) { widest = qMax(widest, line.naturalTextWidth()); });
    return qCeil(widest);
}

QStringList wrappedLines(const QString& text, const QFont& font, int width)
{
    QStringList lines;
    for (const WrappedLine& line : wrappedLinesAt(text, font, width))
        lines.append(line.text);
    return lines;
}

} // namespace

QStringList LineLimitedLabel::limitedLines(const QString& text, const QFont& font, int width,
                                           int maxLines, Qt::TextElideMode mode)
{
    if (width <= 0)
        return {text};
    const QList<WrappedLine> wrapped = wrappedLinesAt(text, font, width);
    QStringList lines;
    for (const WrappedLine& line : wrapped)
        lines.append(line.text);
    if (maxLines <= 0 || lines.size() <= maxLines)
        return lines;
    const QString ellipsis(QChar(0x2026));
    if (mode != Qt::ElideMiddle) {
        QStringList shown = lines.mid(0, maxLines - 1);
        // The rest of the text as it is written from the last line on: an address broken after
        // its slash goes on without a blank.
        const QString rest = QString(text.mid(wrapped[maxLines - 1].start))
                                 .replace(QLatin1Char('\n'), QLatin1Char(' '))
                                 .simplified();
        shown.append(LocaleTextForm::lineOfRun(
            text, QFontMetrics(font).elidedText(rest, Qt::ElideRight, width)));
        return shown;
    }
    // The most characters, half from each end, that still fit the lines with the ellipsis
    // between them.
    const QString flat = QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const auto kept = [&](qsizetype k) {
        return flat.left((k + 1) / 2) + ellipsis + flat.right(k / 2);
    };
    qsizetype low = 0;
    qsizetype high = flat.size();
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (wrappedLines(kept(middle), font, width).size() <= maxLines)
            low = middle;
        else
            high = middle - 1;
    }
    return wrappedLines(kept(low), font, width);
}

LineLimitedLabel::LineLimitedLabel(const QString& text, int maxLines, Qt::TextElideMode mode,
                                   QWidget* parent)
    : QLabel(parent), m_text(text), m_maxLines(maxLines), m_mode(mode)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setText(text);
    // Read whole, without the breaks the lines are drawn with.
    setAccessibleName(text);
    keepToLeadingEdge(this);
}

int LineLimitedLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right();
    const qsizetype lines = limitedLines(m_text, font(), inner, m_maxLines, m_mode).size();
    return int(lines) * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
}

QSize LineLimitedLabel::sizeHint() const
{
    const int widest = naturalWidth(m_text, font()) + 1;
    const QMargins margins = contentsMargins();
    return {widest + margins.left() + margins.right(),
            heightForWidth(widest + margins.left() + margins.right())};
}

QSize LineLimitedLabel::minimumSizeHint() const
{
    const int narrow = fontMetrics().horizontalAdvance(QStringLiteral("\u2026")) * 3;
    return {narrow, fontMetrics().lineSpacing()};
}

void LineLimitedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    relayout();
}

void LineLimitedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        relayout();
}

void LineLimitedLabel::relayout()
{
    const QStringList lines =
        limitedLines(m_text, font(), contentsRect().width(), m_maxLines, m_mode);
    const QString shown = lines.join(QLatin1Char('\n'));
    if (shown != text())
        setText(shown);
}

} // namespace pinwell
