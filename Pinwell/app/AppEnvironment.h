#pragma once

#include "Pinwell/storage/DataFolders.h"

#include <QString>
#include <optional>

namespace pinwell {

class PillSurfacesFactory;
class LanguageStore;
namespace platform {
class Accessibility;
class AccessibilitySwitch;
class Clock;
class DesktopApplications;
class FileBookmarks;
class FileChooser;
class FileManager;
class GlobalHotKeys;
class KeyboardHold;
class LoginItem;
class NotificationCenter;
class NotificationServer;
class ProcessStarter;
class ShortcutKeyboard;
class SoundOutput;
class SystemEvents;
class SystemTrayHost;
class UrlOpener;
class UserDefaults;
class WindowActivation;
class Workspace;
} // namespace platform

// The services of the desktop the program runs on. They are chosen where the program starts
// (the Linux backends in main, fakes in tests), handed to the coordinator and must outlive it.
struct AppEnvironment {
    platform::Clock& clock;
    platform::UserDefaults& defaults;
    LanguageStore& language;
    platform::Workspace& workspace;
    platform::Accessibility& accessibility;
    // The session's accessibility switch, followed without blocking (trust on this desktop).
    platform::AccessibilitySwitch& accessibilitySwitch;
    platform::GlobalHotKeys& hotKeys;
    // Holds the keys typed after the capture hot key until the composer has the keyboard.
    platform::KeyboardHold& keyboardHold;
    platform::SystemEvents& systemEvents;
    platform::NotificationCenter& notificationCenter;
    platform::NotificationServer& notificationServer;
    const platform::FileBookmarks& fileBookmarks;
    platform::UrlOpener& urlOpener;
    platform::FileManager& fileManager;
    // The desktop's own file chooser, where the desktop has one.
    platform::FileChooser& fileChooser;
    const platform::DesktopApplications& desktopApplications;
    platform::ProcessStarter& processStarter;
    platform::SoundOutput& soundOutput;
    platform::WindowActivation& windowActivation;
    PillSurfacesFactory& pillSurfaces;
    platform::LoginItem& loginItem;
    // The keyboard a shortcut recorder takes while it records.
    platform::ShortcutKeyboard& shortcutKeyboard;
    // Whether the desktop's system tray is there to show the program's icon.
    platform::SystemTrayHost& trayHost;
    // The program's own application id; the file-manager reader runs only when it
    // is known.
    std::optional<QString> applicationID;
    // The program's data folders, resolved once at start; the stores keep their files there.
    DataFolders folders = DataFolders::resolve();
};

} // namespace pinwell
