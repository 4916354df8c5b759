#include "Pinwell/settings/SettingsSidebarRow.h"

#include "Pinwell/languages/LanguageStore.h"

namespace pinwell {

SettingsSidebarRow::SettingsSidebarRow(PinwellSettingsSection section,
                                       const LanguageStore& language, QWidget* parent)
    : SidebarRow(Kind::library, rawValue(section), glyph(section), language, parent),
      m_section(section), m_language(language)
{
    // A click moves the focus to the chosen page's row, so no other row keeps a focus ring.
    setFocusPolicy(Qt::StrongFocus);
    relabelSection();
}

void SettingsSidebarRow::setSectionSelected(bool selected)
{
    setSelected(selected);
    relabelSection();
}

void SettingsSidebarRow::relabelSection()
{
    relabel();
    setAccessibleName(m_language.lookup(rawValue(m_section) + QStringLiteral(" settings")));
    update(); // the title is drawn in the chosen language
}

Hugeicon SettingsSidebarRow::glyph(PinwellSettingsSection section)
{
    switch (section) {
    case PinwellSettingsSection::general:
        return Hugeicon::settings;
    case PinwellSettingsSection::notifications:
        return Hugeicon::notifications;
    case PinwellSettingsSection::notch:
        return Hugeicon::notch;
    case PinwellSettingsSection::shortcuts:
        return Hugeicon::shortcutLegacy;
    case PinwellSettingsSection::privacy:
        return Hugeicon::privacy;
    case PinwellSettingsSection::updates:
        return Hugeicon::updates;
    case PinwellSettingsSection::about:
        return Hugeicon::about;
    }
    return Hugeicon::settings;
}

} // namespace pinwell
