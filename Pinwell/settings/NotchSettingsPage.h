#pragma once

#include "Pinwell/settings/ExternalNotchSizingSettings.h"
#include "Pinwell/settings/SettingsPage.h"

#include <functional>
#include <memory>

namespace pinwell {

class NotchAnimationSettings;
class NotchInteractionSettings;
class PinwellDivider;
class PinwellPreferences;
class SettingsDisclosure;
class SettingsFootnote;
class SettingsPickerRow;
class SettingsStatusRow;
class SettingsToggleRow;
class SettingsWriteThrottle;

namespace platform {
class Clock;
}

// How the program shows itself (the pill, the pill hidden until hover, or the tray alone), where
// and on which displays the pill is shown, its sizes, full screen, and the groups for external
// display sizes, motion and delays. Every change is written at once; the pill follows it.
class NotchSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    struct Services {
        PinwellPreferences& preferences;
        platform::Clock& clock;
        // Whether the desktop has a system tray to show the icon in.
        std::function<bool()> trayAvailable;
        SettingsScreens screens;
    };

    NotchSettingsPage(const LanguageStore& language, Services services, QWidget* parent = nullptr);
    ~NotchSettingsPage() override;

    ExternalNotchSizingSettings& externalSizes() const { return *m_externalSizes; }
    SettingsWriteThrottle& writeThrottle() const { return *m_throttle; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* notchGroup();
    void showAppearance();
    void showNotchRows();
    void showSizes();

    Services m_services;
    std::unique_ptr<SettingsWriteThrottle> m_throttle;
    SettingsPickerRow* m_appearance = nullptr;
    SettingsFootnote* m_appearanceNote = nullptr;
    SettingsStatusRow* m_noTray = nullptr;
    QWidget* m_notchRows = nullptr;
    SettingsPickerRow* m_placement = nullptr;
    SettingsPickerRow* m_idleSize = nullptr;
    SettingsPickerRow* m_displayMode = nullptr;
    SettingsDisclosure* m_more = nullptr;
    SettingsPickerRow* m_composerSize = nullptr;
    SettingsToggleRow* m_fullScreen = nullptr;
    ExternalNotchSizingSettings* m_externalSizes = nullptr;
    NotchAnimationSettings* m_animation = nullptr;
    NotchInteractionSettings* m_interaction = nullptr;
};

} // namespace pinwell
