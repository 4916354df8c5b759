#pragma once

#include "Pinwell/settings/SettingsActions.h"
#include "Pinwell/settings/SettingsPage.h"

#include <functional>

namespace pinwell {

namespace platform {
class DesktopApplications;
class UserDefaults;
} // namespace platform

class FolderAccess;
class NotchViewModel;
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
    // The user defaults that hold the "Recognize webpages" switch (the context engine writes
    // both when the switch changes).
    static inline const QString deepBrowserContextKey = QStringLiteral("deepBrowserContextEnabled");
    static inline const QString windowTitleMatchingKey =
        QStringLiteral("windowTitleMatchingEnabled");

    struct Services {
        NotchViewModel& model;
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
    };

    explicit PrivacySettingsPage(Services services, QWidget* parent = nullptr);

    // The "Recognize webpages" switch as first shown: the stored value, or the older window-title
    // key when that is missing or off.
    static bool storedDeepBrowserContext(const platform::UserDefaults& defaults);
    bool deepBrowserContextEnabled() const { return m_deepBrowserContext; }

private:
    QWidget* linkPreviewsGroup();
    QWidget* browserAwarenessGroup();
    QWidget* dataUseGroup();
    QWidget* yourDataGroup();
    void showBrowserAccess();
    void showCueCount();

    Services m_services;
    bool m_deepBrowserContext = false;
    SettingsStatusRow* m_pageAccess = nullptr;
    SettingsValueRow* m_savedCues = nullptr;
};

} // namespace pinwell
