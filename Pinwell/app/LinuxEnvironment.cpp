/*
 * Builds one set of Linux and X11 backends and hands it to the rest of the program as an
 * AppEnvironment. The constructor makes them in Backends, links the accessibility backend to the
 * workspace and looks after the login entry; environment() then draws on the same set at every
 * call. The defaults and the language store belong to the caller and are held by reference, so
 * they must outlive this object.
 */
#include "Pinwell/app/LinuxEnvironment.h"

#include "Pinwell/app/PillSurfaces.h"
#include "Pinwell/app/ScreenPillSurfaces.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Platform/OwnApplicationId.h"
#include "Platform/UserDefaults.h"
#include "Platform/linux/AtspiAccessibility.h"
#include "Platform/linux/AtspiAccessibilitySwitch.h"
#include "Platform/linux/DBusNotificationServer.h"
#include "Platform/linux/DesktopFileChooser.h"
#include "Platform/linux/DesktopUrlOpener.h"
#include "Platform/linux/FreedesktopFileManager.h"
#include "Platform/linux/FreedesktopNotificationCenter.h"
#include "Platform/linux/LinuxFileBookmarks.h"
#include "Platform/linux/LinuxProcessStarter.h"
#include "Platform/linux/LinuxSystemEvents.h"
#include "Platform/linux/OwnAccessibilityBridge.h"
#include "Platform/linux/QtSoundOutput.h"
#include "Platform/linux/X11GlobalHotKeys.h"
#include "Platform/linux/X11ShortcutKeyboard.h"
#include "Platform/linux/X11ShownWindowKeeper.h"
#include "Platform/linux/X11SystemTrayHost.h"
#include "Platform/linux/X11WindowActivation.h"
#include "Platform/linux/X11Workspace.h"
#include "Platform/linux/XdgApplications.h"
#include "Platform/linux/XdgAutostartEntry.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace pinwell {

namespace {

// Whether this program is the one in the folder it was built in, rather than an installed copy.
bool runsFromItsBuildFolder()
{
    // canonicalFilePath resolves symbolic links, so two spellings of one folder compare equal. It
    // gives an empty string for a folder that does not exist, such as the build folder on a
    // machine with just the installed copy; the check for empty makes that count as an installed
    // copy.
    const QString built = QFileInfo(QStringLiteral(PINWELL_BUILD_FOLDER)).canonicalFilePath();
    return !built.isEmpty() &&
           QFileInfo(QCoreApplication::applicationDirPath()).canonicalFilePath() == built;
}

} // namespace

// The order of the members matters, since they are made from top to bottom and destroyed in
// reverse. The switch precedes the two accessibility members that take it, the clock and the
// notification server precede the notification center, and the pill factory comes last because it
// takes six of the members above. A new member belongs below everything its initializer uses.
struct LinuxEnvironment::Backends {
    Backends(platform::UserDefaults& defaults, LanguageStore& language)
        : defaults(defaults), language(language)
    {
    }

    platform::UserDefaults& defaults;
    LanguageStore& language;
    platform::SystemClock clock;
    platform::X11Workspace workspace;
    platform::AtspiAccessibilitySwitch accessibilitySwitch;
    platform::AtspiAccessibility accessibility{accessibilitySwitch};
    platform::OwnAccessibilityBridge ownAccessibility{accessibilitySwitch};
    platform::X11GlobalHotKeys hotKeys;
    platform::LinuxSystemEvents systemEvents;
    // Shared, because the notification center is given a share while environment() also hands the
    // server out directly.
    std::shared_ptr<platform::DBusNotificationServer> notificationServer =
        std::make_shared<platform::DBusNotificationServer>();
    platform::FreedesktopNotificationCenter notificationCenter{
        notificationServer, clock, platform::FreedesktopNotificationCenter::defaultStorePath()};
    platform::LinuxFileBookmarks fileBookmarks;
    platform::DesktopUrlOpener urlOpener;
    platform::FreedesktopFileManager fileManager;
    platform::DesktopFileChooser fileChooser;
    platform::XdgApplications desktopApplications;
    platform::LinuxProcessStarter processStarter;
    platform::QtSoundOutput soundOutput;
    platform::X11WindowActivation windowActivation;
    platform::XdgAutostartEntry loginItem;
    platform::X11ShortcutKeyboard shortcutKeyboard;
    platform::X11SystemTrayHost trayHost;
    platform::X11ShownWindowKeeper shownWindows;
    std::unique_ptr<PillSurfacesFactory> pillSurfaces = makeScreenPillSurfacesFactory(
        language, workspace, systemEvents, clock, fileBookmarks, hotKeys);
};

LinuxEnvironment::LinuxEnvironment(platform::UserDefaults& defaults, LanguageStore& language)
    : d(std::make_unique<Backends>(defaults, language))
{
    // Lets the accessibility backend get a window title by process from the workspace. The closure
    // reaches the workspace through this object, so it must not be called after the environment is
    // gone.
    d->accessibility.windowTitleHint = [this](qint32 process) {
        return d->workspace.focusedWindowTitle(process);
    };
    // Started at login through an entry written by the copy in the build folder, the installed
    // program would otherwise leave the person with that copy at every login.
    if (!runsFromItsBuildFolder())
        d->loginItem.startThisProgram();
}

// Defaulted here, after Backends is defined, because deleting through the unique_ptr needs the
// complete type.
LinuxEnvironment::~LinuxEnvironment() = default;

AppEnvironment LinuxEnvironment::environment()
{
    // The one hot-key object fills two neighbouring places, so both work on the same
    // registrations.
    return AppEnvironment{d->clock,
                          d->defaults,
                          d->language,
                          d->workspace,
                          d->accessibility,
                          d->accessibilitySwitch,
                          d->hotKeys,
                          d->hotKeys,
                          d->systemEvents,
                          d->notificationCenter,
                          *d->notificationServer,
                          d->fileBookmarks,
                          d->urlOpener,
                          d->fileManager,
                          d->fileChooser,
                          d->desktopApplications,
                          d->processStarter,
                          d->soundOutput,
                          d->windowActivation,
                          *d->pillSurfaces,
                          d->loginItem,
                          d->shortcutKeyboard,
                          d->trayHost,
                          platform::ownApplicationId()};
}

} // namespace pinwell
