/*
 * Joins a glyph and a text label into one row and keeps the row's accessible name equal to the
 * text on show. A new text goes to the label first, and `nameForAccessibility` then reads the
 * result back, so the name is the wording shown and not its source. Emphasis recolours both parts
 * and changes the text's style.
 */
#include "Pinwell/settings/SettingsStatusRow.h"

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/ui-kit/AccessibilityHiding.h"
#include "Pinwell/ui-kit/HugeiconView.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QHBoxLayout>

namespace pinwell {

SettingsStatusRow::SettingsStatusRow(const LanguageStore& language, Hugeicon icon,
                                     const QString& text, bool isEmphasized, bool verbatim,
                                     QWidget* parent)
    : QWidget(parent), m_language(language)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_glyph = new HugeiconView(icon);
    row->addWidget(m_glyph, 0, Qt::AlignVCenter);
    m_text = new SettingsText(language, text, PinwellTextStyle::body, PinwellPalette::grey600(),
                              verbatim ? SettingsText::Lookup::verbatim
                                       : SettingsText::Lookup::localized);
    row->addWidget(m_text, 1);
    // Starting from the opposite value gets past the early return in `setEmphasized`, so this
    // first call really applies the colours and the text style.
    m_emphasized = !isEmphasized;
    setEmphasized(isEmphasized);
    // One element that reads the text: the glyph only repeats it for the eye.
    combineForAccessibility(this, QAccessible::StaticText);
    nameForAccessibility();
    // Qt runs slots in the order they were connected. The label connected its own relabelling when
    // it was constructed above, so the name is read after the text has changed language.
    connect(&language, &LanguageStore::selectionChanged, this,
            &SettingsStatusRow::nameForAccessibility);
}

void SettingsStatusRow::nameForAccessibility()
{
    setAccessibleName(m_text->text());
}

void SettingsStatusRow::setIcon(Hugeicon icon)
{
    m_glyph->setIcon(icon);
}

void SettingsStatusRow::setEmphasized(bool emphasized)
{
    if (m_emphasized == emphasized)
        return;
    m_emphasized = emphasized;
    const QColor tint = emphasized ? PinwellPalette::grey880() : PinwellPalette::grey600();
    m_glyph->setColor(tint);
    pinwellWindowText(m_text, emphasized ? PinwellTextStyle::bodyMedium : PinwellTextStyle::body,
                      tint, std::nullopt, m_language);
}

QString SettingsStatusRow::text() const
{
    return m_text->text();
}

void SettingsStatusRow::setText(const QString& text)
{
    // The lookup mode chosen in the constructor still holds: a verbatim row shows the new text as
    // given.
    m_text->setSourceText(text);
    nameForAccessibility();
}

void SettingsStatusRow::setMessage(const LocalizedMessage& message)
{
    m_text->setMessage(message);
    nameForAccessibility();
}

} // namespace pinwell
