#pragma once

#include "Pinwell/dashboard/SidebarRow.h"
#include "Pinwell/settings/PinwellSettingsSection.h"

namespace pinwell {

// A section's row in the settings window's sidebar: the dashboard's sidebar button with the
// section's title and glyph, spoken as "<section> settings".
class SettingsSidebarRow : public SidebarRow {
    Q_OBJECT
public:
    SettingsSidebarRow(PinwellSettingsSection section, const LanguageStore& language,
                       QWidget* parent = nullptr);

    PinwellSettingsSection section() const { return m_section; }
    void setSectionSelected(bool selected);
    // Texts follow the chosen language.
    void relabelSection();

    static Hugeicon glyph(PinwellSettingsSection section);

private:
    PinwellSettingsSection m_section;
    const LanguageStore& m_language;
};

} // namespace pinwell
