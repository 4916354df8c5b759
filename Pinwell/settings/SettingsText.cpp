/*
 * Keeps the source of a text apart from the string on show, so that the label can be rebuilt in
 * another language. The setters store a message, a template with its values or a plain source, and
 * `relabel` turns the one in force into the QLabel's text. Painting, line listing and the height
 * for a width work from `shownText`, so that what is measured matches what is drawn.
 */
#include "Pinwell/settings/SettingsText.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/languages/PhraseLineBreaks.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace pinwell {

SettingsText::SettingsText(const LanguageStore& language, const QString& text,
                           PinwellTextStyle style, const QColor& color, Lookup lookup,
                           QWidget* parent)
    : QLabel(parent), m_language(language), m_source(text), m_lookup(lookup)
{
    // By default QLabel guesses the format, and a text that looks like markup would be shown as
    // rich text.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    pinwellWindowText(this, style, color, std::nullopt, language);
    connect(&language, &LanguageStore::selectionChanged, this, &SettingsText::relabel);
    relabel();
}

void SettingsText::setSourceText(const QString& text)
{
    m_source = text;
    // `relabel` prefers a message or a filling to the source, so both must go for the new text to
    // show. The lookup mode stays as it was.
    m_filling.reset();
    m_message.reset();
    relabel();
}

void SettingsText::setMessage(const LocalizedMessage& message)
{
    m_source = message.english();
    m_filling.reset();
    m_message = message;
    relabel();
}

void SettingsText::setTemplate(const QString& english, const QString& value)
{
    setTemplate(english, QStringList{value});
}

void SettingsText::setTemplate(const QString& english, const QStringList& values,
                               Lookup valueLookup)
{
    m_source = english;
    // This outlasts the template: a label created verbatim has its later source texts looked up
    // too.
    m_lookup = Lookup::localized;
    m_message.reset();
    m_filling = values;
    m_fillingLookup = valueLookup;
    relabel();
}

void SettingsText::fixToOneLine(int width)
{
    // Remembered so that `changeEvent` can work out the box's height again when the font changes.
    m_oneLineWidth = width;
    setWordWrap(false);
    setFixedSize(width, QFontMetrics(font()).height());
}

void SettingsText::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange && m_oneLineWidth)
        setFixedSize(*m_oneLineWidth, QFontMetrics(font()).height());
}

void SettingsText::paintEvent(QPaintEvent*)
{
    // QLabel would align and order plain text by the direction of its first strong letter.
    QPainter painter(this);
    const Qt::LayoutDirection direction = layoutDirection();
    int flags =
        int(QStyle::visualAlignment(direction, alignment())) |
        (direction == Qt::RightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    if (wordWrap())
        flags |= Qt::TextWordWrap;
    const int inset = margin();
    style()->drawItemText(&painter, contentsRect().adjusted(inset, inset, -inset, -inset), flags,
                          palette(), isEnabled(), shownText(), foregroundRole());
}

QString SettingsText::shownText() const
{
    return wordWrap() ? keepingPhrasesTogether(text(), m_language.localeIdentifier()) : text();
}

int SettingsText::textWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // At a width of 200, with contents margins of 3 on each side and a label margin of 2, the text
    // gets 190.
    return width - margins.left() - margins.right() - 2 * margin();
}

QStringList SettingsText::shownLines() const
{
    QTextLayout layout(shownText(), font());
    QTextOption option;
    option.setTextDirection(layoutDirection());
    layout.setTextOption(option);
    layout.beginLayout();
    // Without wrapping, a line gets the largest width a widget can have, so the widget's own width
    // does not break it.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(wordWrap() ? textWidth(width()) : QWIDGETSIZE_MAX);
    layout.endLayout();
    QStringList lines;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // Word joiners (U+2060) are invisible characters that forbid a break; without them the
        // lines compare equal to ordinary text.
        lines.append(layout.text().mid(line.textStart(), line.textLength()).remove(QChar(0x2060)));
    }
    return lines;
}

// Phrases kept whole may need more lines than the toolkit's own breaks would.
int SettingsText::heightForWidth(int width) const
{
    const int toolkit = QLabel::heightForWidth(width);
    if (!wordWrap())
        return toolkit;
    const QMargins margins = contentsMargins();
    const QRect bounds = fontMetrics().boundingRect(QRect(0, 0, textWidth(width), QWIDGETSIZE_MAX),
                                                    Qt::TextWordWrap, shownText());
    // `textWidth` took the side margins off the width, and here the top and bottom ones are added
    // to the bare text height.
    return std::max(toolkit, bounds.height() + margins.top() + margins.bottom() + 2 * margin());
}

void SettingsText::relabel()
{
    if (m_message) {
        setText(m_message->text(m_language));
        return;
    }
    if (m_filling) {
        // Works on a copy, so that `m_filling` keeps the English words for the next change of
        // language.
        QStringList values = *m_filling;
        if (m_fillingLookup == Lookup::localized)
            for (QString& value : values)
                value = m_language.lookup(value);
        // The template is looked up before it is filled, because with the values in it the string
        // would no longer be the source text.
        setText(filledTemplate(m_language.lookup(m_source), values));
        return;
    }
    if (m_lookup == Lookup::verbatim) {
        setText(m_source);
        return;
    }
    setText(m_language.lookup(m_source));
}

} // namespace pinwell
