#pragma once

#include "Pinwell/notch-model/CueWindowModel.h"
#include "Pinwell/settings/SettingsPage.h"

#include <functional>
#include <memory>

namespace pinwell {

class DashboardAppearance;
class PinwellPreferences;
class SettingsPickerRow;
class SettingsStatusRow;
class SettingsToggleRow;
class PinwellDivider;
class SettingsWriteThrottle;

// The settings that concern the program as a whole: the language, launch at login, phrase
// completion, the tray icon, pausing and the dashboard's look.
class GeneralSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    struct Services {
        CueWindowModel model;
        PinwellPreferences& preferences;
        // Whether the desktop has a system tray to show the icon in.
        std::function<bool()> trayAvailable;
        // The dashboard's look; none leaves the background opacity out.
        DashboardAppearance* dashboardAppearance = nullptr;
    };

    GeneralSettingsPage(const LanguageStore& language, Services services,
                        QWidget* parent = nullptr);
    ~GeneralSettingsPage() override;

private:
    QWidget* languageGroup();
    QWidget* startupGroup();
    QWidget* writingGroup();
    QWidget* visibilityGroup();
    QWidget* pauseGroup();
    QWidget* dashboardGroup();
    QWidget* backgroundOpacityRow(DashboardAppearance& appearance);
    void showLanguage();
    void showLaunchError();
    void showVisibility();
    void refreshForLanguage();

    Services m_services;
    std::unique_ptr<SettingsWriteThrottle> m_throttle;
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
