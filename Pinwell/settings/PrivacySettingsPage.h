#pragma once

#include "Pinwell/notch-model/CueWindowModel.h"
#include "Pinwell/settings/SettingsActions.h"
#include "Pinwell/settings/SettingsPage.h"

#include <functional>

namespace pinwell {

namespace platform {
class AccessibilitySwitch;
class DesktopApplications;
class UserDefaults;
} // namespace platform

class FolderAccess;
class PinwellPreferences;
class SettingsStatusRow;
class SettingsToggleRow;
class SettingsValueRow;

// What the program observes and what stays on this computer: the place trail, link previews,
// browser awareness, folder access, ignored applications and websites, data use, and the
// person's own data.
class PrivacySettingsPage : public SettingsPage {
    Q_OBJECT
public:
    struct Services {
        CueWindowModel model;
        PinwellPreferences& preferences;
        platform::UserDefaults& defaults;
        const platform::DesktopApplications& applications;
        FolderAccess& folderAccess;
        SettingsActions actions;
        // Empties the place trail and removes its file.
        std::function<void()> clearPlaceTrail;
        // The backup, restore and export area; none leaves it out.
        std::function<QWidget*()> makeCueDataArea;
        // Opens the confirmation that deletes every cue.
        std::function<void()> confirmDeleteAll;
        // The session's accessibility switch; none reads as off.
        platform::AccessibilitySwitch* accessibilitySwitch = nullptr;
    };

    PrivacySettingsPage(const LanguageStore& language, Services services,
                        QWidget* parent = nullptr);

    bool deepBrowserContextEnabled() const { return m_deepBrowserContext; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* linkPreviewsGroup();
    QWidget* browserAwarenessGroup();
    QWidget* dataUseGroup();
    QWidget* yourDataGroup();
    void showBrowserAccess();
    void showAccessibility();
    bool accessibilityIsOn() const;
    void showCueCount();

    Services m_services;
    bool m_deepBrowserContext = false;
    SettingsStatusRow* m_accessibility = nullptr;
    QWidget* m_enableAccessibility = nullptr;
    QWidget* m_restartNote = nullptr;
    // Set once the switch was turned on from this page: the page then says what that means.
    bool m_turnedOnHere = false;
    SettingsStatusRow* m_pageAccess = nullptr;
    SettingsValueRow* m_savedCues = nullptr;
};

} // namespace pinwell
