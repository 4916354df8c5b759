/*
 * Puts a label at the leading end of a settings row and its value at the trailing end, and passes
 * later changes to the value's SettingsText, which turns them into the shown words.
 */
#include "Pinwell/settings/SettingsValueRow.h"

#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QHBoxLayout>

namespace pinwell {

SettingsValueRow::SettingsValueRow(const LanguageStore& language, const QString& label,
                                   const QString& value, bool preservesValue, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(
        new SettingsText(language, label, PinwellTextStyle::navigation, PinwellPalette::grey880()));
    // The stretch takes the spare width, which keeps the value against the trailing edge.
    row->addStretch();
    m_value = new SettingsText(
        language, value, PinwellTextStyle::metadata, PinwellPalette::grey600(),
        preservesValue ? SettingsText::Lookup::verbatim : SettingsText::Lookup::localized);
    m_value->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    row->addWidget(m_value);
}

void SettingsValueRow::setValue(const QString& value)
{
    // Passes the text alone: the lookup mode was chosen in the constructor and is not given again
    // here.
    m_value->setSourceText(value);
}

void SettingsValueRow::setValueTemplate(const QString& english, const QStringList& values,
                                        SettingsText::Lookup valueLookup)
{
    m_value->setTemplate(english, values, valueLookup);
}

QString SettingsValueRow::shownValue() const
{
    return m_value->text();
}

} // namespace pinwell
