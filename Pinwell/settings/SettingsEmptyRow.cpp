#include "Pinwell/settings/SettingsEmptyRow.h"

#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QVBoxLayout>

namespace pinwell {

SettingsEmptyRow::SettingsEmptyRow(const LanguageStore& language, const QString& title,
                                   const QString& detail, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(new SettingsText(language, title, PinwellTextStyle::navigationMedium,
                                       PinwellPalette::grey880()));
    column->addWidget(
        new SettingsText(language, detail, PinwellTextStyle::metadata, PinwellPalette::grey600()));
}

} // namespace pinwell
