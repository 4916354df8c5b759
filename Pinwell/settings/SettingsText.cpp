#include "Pinwell/settings/SettingsText.h"

#include "Pinwell/languages/LanguageStore.h"

#include <QEvent>

namespace pinwell {

SettingsText::SettingsText(const QString& text, PinwellTextStyle style, const QColor& color,
                           Lookup lookup, QWidget* parent)
    : QLabel(parent), m_source(text), m_lookup(lookup)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    pinwellWindowText(this, style, color);
    connect(&LanguageStore::shared(), &LanguageStore::selectionChanged, this,
            &SettingsText::relabel);
    relabel();
}

void SettingsText::setSourceText(const QString& text)
{
    m_source = text;
    m_filling.reset();
    relabel();
}

void SettingsText::setTemplate(const QString& english, const QString& value)
{
    m_source = english;
    m_lookup = Lookup::localized;
    m_filling = value;
    relabel();
}

void SettingsText::fixToOneLine(int width)
{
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

void SettingsText::relabel()
{
    if (m_filling) {
        setText(LanguageStore::localized(m_source).replace(QStringLiteral("{0}"), *m_filling));
        return;
    }
    setText(m_lookup == Lookup::localized ? LanguageStore::localized(m_source) : m_source);
}

} // namespace pinwell
