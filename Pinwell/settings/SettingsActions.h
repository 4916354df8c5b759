#pragma once

#include <functional>
#include <qcoro/qcorotask.h>

namespace pinwell {

namespace platform {
class AccessibilitySwitch;
class DesktopApplications;
class FileChooser;
class UserDefaults;
} // namespace platform

class FolderAccess;
class SoundPlaybackService;

// What the settings pages hand to the program instead of writing a setting themselves.
struct SettingsActions {
    // The "Recognize webpages" switch changed (and true again once accessibility is granted
    // while it is on).
    std::function<void(bool)> onDeepBrowserContextChanged;
    // The "System notifications" switch changed; the handler stores the setting.
    std::function<void(bool)> onSystemNotificationsChanged;
};

// The services of the desktop that the Notifications and Privacy pages use; each one left out
// leaves its row without effect.
struct SettingsSystemServices {
    // The player of the settings' sound previews.
    SoundPlaybackService* previewSounds = nullptr;
    // Whether the desktop's notification service answers.
    std::function<QCoro::Task<bool>()> notificationsAvailable;
    // The Privacy page's: the user defaults, the installed applications, the folder checks and
    // the place trail's clear; the page is shown only with the first three.
    platform::UserDefaults* defaults = nullptr;
    const platform::DesktopApplications* applications = nullptr;
    FolderAccess* folderAccess = nullptr;
    std::function<void()> clearPlaceTrail;
    // The session's accessibility switch (trust on this desktop); none shows it as off.
    platform::AccessibilitySwitch* accessibilitySwitch = nullptr;
    // The desktop's own file chooser, which the cue data's files are chosen in where it offers
    // one; none: Qt's own dialog.
    platform::FileChooser* fileChooser = nullptr;
};

} // namespace pinwell
