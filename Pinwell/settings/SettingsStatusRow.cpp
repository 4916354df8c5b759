#include "Pinwell/settings/SettingsStatusRow.h"

#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/ui-kit/HugeiconView.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QHBoxLayout>

namespace pinwell {

SettingsStatusRow::SettingsStatusRow(Hugeicon icon, const QString& text, bool isEmphasized,
                                     bool verbatim, QWidget* parent)
    : QWidget(parent)
{
    const QColor tint = isEmphasized ? PinwellPalette::grey880() : PinwellPalette::grey600();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* glyph = new HugeiconView(icon);
    glyph->setColor(tint);
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    m_text = new SettingsText(
        text, isEmphasized ? PinwellTextStyle::bodyMedium : PinwellTextStyle::body, tint,
        verbatim ? SettingsText::Lookup::verbatim : SettingsText::Lookup::localized);
    row->addWidget(m_text, 1);
}

QString SettingsStatusRow::text() const
{
    return m_text->text();
}

void SettingsStatusRow::setText(const QString& text)
{
    m_text->setSourceText(text);
}

} // namespace pinwell
