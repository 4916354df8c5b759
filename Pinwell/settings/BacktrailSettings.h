#pragma once

#include "Pinwell/settings/SettingsGroup.h"

#include <functional>

namespace pinwell {

class LanguageStore;

namespace platform {
class UserDefaults;
}

class PinwellButton;
class SettingsToggleRow;

// The place trail's switch and its clear button. The switch is the user default the trail's
// recorder reads; turning it off empties the trail at once.
class BacktrailSettings : public SettingsGroup {
    Q_OBJECT
public:
    static inline const QString enabledKey = QStringLiteral("placeTrail.enabled");

    // `clearTrail` empties the trail in memory and removes its file.
    BacktrailSettings(const LanguageStore& language, platform::UserDefaults& defaults,
                      std::function<void()> clearTrail, QWidget* parent = nullptr);

    SettingsToggleRow& toggle() const { return *m_toggle; }
    PinwellButton& clearButton() const { return *m_clear; }

private:
    platform::UserDefaults& m_defaults;
    std::function<void()> m_clearTrail;
    SettingsToggleRow* m_toggle;
    PinwellButton* m_clear;
};

} // namespace pinwell
