#pragma once

#include "Pinwell/settings/SettingsPage.h"

#include <functional>

namespace pinwell {

class NotchViewModel;
class PinwellPreferences;
class SettingsPickerRow;
class SettingsStatusRow;
class SettingsToggleRow;
class PinwellDivider;

// The settings that concern the program as a whole: the language, launch at login, phrase
// completion, the tray icon and pausing.
class GeneralSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    struct Services {
        NotchViewModel& model;
        PinwellPreferences& preferences;
        // Whether the desktop has a system tray to show the icon in.
        std::function<bool()> trayAvailable;
    };

    explicit GeneralSettingsPage(Services services, QWidget* parent = nullptr);

private:
    QWidget* languageGroup();
    QWidget* startupGroup();
    QWidget* writingGroup();
    QWidget* visibilityGroup();
    QWidget* pauseGroup();
    void showLanguage();
    void showLaunchError();
    void showVisibility();
    void refreshForLanguage();

    Services m_services;
    SettingsPickerRow* m_language = nullptr;
    SettingsToggleRow* m_launch = nullptr;
    PinwellDivider* m_launchDivider = nullptr;
    SettingsStatusRow* m_launchError = nullptr;
    SettingsToggleRow* m_completion = nullptr;
    SettingsToggleRow* m_tray = nullptr;
    SettingsStatusRow* m_noTray = nullptr;
    SettingsToggleRow* m_pause = nullptr;
};

} // namespace pinwell
