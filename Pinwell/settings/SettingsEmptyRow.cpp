/*
 * Stacks a title and its detail in one column without margins, so the row lines up with its
 * neighbours; the look is read only during construction, and changing it afterwards has no effect.
 */
#include "Pinwell/settings/SettingsEmptyRow.h"

#include "Pinwell/settings/SettingsText.h"

#include <QVBoxLayout>

namespace pinwell {

SettingsEmptyRow::SettingsEmptyRow(const LanguageStore& language, const QString& title,
                                   const QString& detail, const TitledLinesLook& look,
                                   QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(look.spacing);
    column->addWidget(new SettingsText(language, title, look.titleStyle, look.titleColor));
    column->addWidget(new SettingsText(language, detail, look.detailStyle, look.detailColor));
}

} // namespace pinwell
