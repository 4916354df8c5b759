#include "Pinwell/details/LineLimitedLabel.h"

#include "Pinwell/details/DetailsLabel.h"

#include <QEvent>
#include <QTextLayout>

namespace pinwell {

namespace {

QStringList wrappedLines(const QString& text, const QFont& font, int width)
{
    QStringList lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
            any = true;
        }
        layout.endLayout();
        if (!any)
            lines.append(QString());
    }
    return lines;
}

} // namespace

QStringList LineLimitedLabel::limitedLines(const QString& text, const QFont& font, int width,
                                           int maxLines, Qt::TextElideMode mode)
{
    if (width <= 0)
        return {text};
    const QStringList lines = wrappedLines(text, font, width);
    if (maxLines <= 0 || lines.size() <= maxLines)
        return lines;
    const QString ellipsis(QChar(0x2026));
    if (mode != Qt::ElideMiddle) {
        QStringList shown = lines.mid(0, maxLines - 1);
        const QString rest = lines.mid(maxLines - 1).join(QLatin1Char(' ')).simplified();
        shown.append(QFontMetrics(font).elidedText(rest, Qt::ElideRight, width));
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
    const int widest = fontMetrics().horizontalAdvance(m_text) + 1;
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
