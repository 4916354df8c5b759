/*
 * Builds a title and a selection menu side by side, and hands later changes of the shown choice on
 * to that menu. The row keeps no copy of the value or selection. Both the constructor and `show`
 * set the selection with the menu's signals blocked, so a change that comes from the setting is
 * not mistaken for a choice made in the menu.
 */
#include "Pinwell/settings/SettingsPickerRow.h"

#include "Pinwell/settings/SettingsText.h"
#include "Pinwell/ui-kit/PinwellPalette.h"

#include <QHBoxLayout>
#include <QSignalBlocker>

namespace pinwell {

SettingsPickerRow::SettingsPickerRow(const LanguageStore& language, const QString& title,
                                     const QString& value, bool localizesValue,
                                     QList<PinwellSelectionMenu::Option> options,
                                     const QVariant& selection, QWidget* parent)
    : QWidget(parent), m_title(new SettingsText(language, title, PinwellTextStyle::navigationMedium,
                                                PinwellPalette::grey880())),
      m_menu(new PinwellSelectionMenu(language, title, value, localizesValue, std::move(options)))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(m_title, 1);
    m_menu->setMinimumWidth(190);
    m_menu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    {
        // The block ends with this inner scope, so the menu can signal again before the
        // constructor returns.
        const QSignalBlocker quiet(m_menu);
        m_menu->setSelection(selection);
    }
    row->addWidget(m_menu, 0, Qt::AlignVCenter);
    setLocalizesValue(localizesValue);
}

void SettingsPickerRow::setLocalizesValue(bool localizes)
{
    m_menu->setLocalizesValue(localizes);
    // Unsetting the direction, rather than setting one, lets the menu inherit the window's
    // direction again, later changes included.
    if (localizes)
        m_menu->unsetLayoutDirection();
    else
        m_menu->setLayoutDirection(Qt::LeftToRight);
}

void SettingsPickerRow::show(const QString& value, const QVariant& selection)
{
    const QSignalBlocker quiet(m_menu);
    m_menu->setValue(value);
    m_menu->setSelection(selection);
}

} // namespace pinwell
