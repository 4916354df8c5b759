#include "Pinwell/settings/SettingsText.h"

#include "Pinwell/languages/LanguageStore.h"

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
    m_fill = nullptr;
    relabel();
}

void SettingsText::setSourceTemplate(const QString& text,
                                     std::function<QString(const QString&)> fill)
{
    m_source = text;
    m_fill = std::move(fill);
    relabel();
}

void SettingsText::relabel()
{
    const QString shown =
        m_lookup == Lookup::localized ? LanguageStore::localized(m_source) : m_source;
    setText(m_fill ? m_fill(shown) : shown);
}

} // namespace pinwell
