#include "Pinwell/app/AppCoordinator.h"
#include "Pinwell/app/AppDelegate.h"
#include "Pinwell/app/DesktopNotice.h"
#include "Pinwell/app/LaunchCommands.h"
#include "Pinwell/app/LinuxEnvironment.h"
#include "Pinwell/app/QuitKey.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/ToolkitTranslation.h"
#include "Pinwell/storage/ContinuationStore.h"
#include "Pinwell/storage/DataFolders.h"
#include "Pinwell/ui-kit/BundledFonts.h"
#include "Pinwell/ui-kit/KeyboardFocus.h"
#include "Platform/AppFolders.h"
#include "Platform/Clock.h"
#include "Platform/DataFolderLock.h"
#include "Platform/UserDefaults.h"
#include "Platform/linux/DBusNotificationServer.h"
#include "Platform/linux/DBusSingleInstance.h"
#include "Platform/linux/TerminationSignals.h"
#include "Platform/x11/X11Connection.h"

#include <QApplication>
#include <QIcon>
#include <QSet>
#include <QTimer>
#include <cstdio>

namespace {

// Another process writes the data folder (a first start that hangs, or one started without a
// session bus): this one says so and ends instead of becoming a second writer.
void reportRunningElsewhere(const pinwell::LanguageStore& language, const QDBusConnection& bus)
{
    const QString text = language.lookup(
        QStringLiteral("Pinwell is already running and keeps your cues. This copy was not "
                       "started."));
    {
        pinwell::platform::DBusNotificationServer server(bus);
        pinwell::DesktopNotice notice(server);
        QCoro::waitFor(notice.post(QStringLiteral("Pinwell"), text));
    }
    std::fprintf(stderr, "pinwell: %s\n", qPrintable(text));
}

// Commands this start was given that are not carried out: each says why, on standard error for
// the script that sent it and, unless the running program tells of it in its own windows, in a
// desktop notification for the person. The notifications go first: once the start has printed
// its answer, it ends.
void reportRefused(const QList<pinwell::LaunchCommands::Refusal>& refused,
                   const pinwell::LanguageStore& language, const QDBusConnection& bus,
                   bool notify = true)
{
    if (notify && !refused.isEmpty()) {
        pinwell::platform::DBusNotificationServer server(bus);
        pinwell::DesktopNotice notice(server);
        for (const pinwell::LaunchCommands::Refusal& refusal : refused)
            QCoro::waitFor(
                notice.post(language.lookup(refusal.title), language.lookup(refusal.reason)));
    }
    for (const pinwell::LaunchCommands::Refusal& refusal : refused)
        std::fprintf(stderr, "pinwell: %s: %s\n", qPrintable(language.lookup(refusal.title)),
                     qPrintable(language.lookup(refusal.reason)));
}

// A start that ends once a running program was asked to carry out its commands: its status, after
// saying what was not carried out there. A running program that did not answer in time took none
// of the rest, and this process must not run beside it.
int reportHandOver(const pinwell::platform::Claim& claim, const pinwell::LaunchCommands& commands,
                   const pinwell::LanguageStore& language, const QDBusConnection& bus)
{
    const QList<pinwell::LaunchCommands::Refusal> refusedThere =
        commands.refusedByInstance(claim.refusals);
    reportRefused(refusedThere, language, bus, false);
    if (claim.outcome == pinwell::platform::InstanceClaim::handedOver)
        return commands.refused.isEmpty() && refusedThere.isEmpty() ? 0 : 1;
    if (commands.accepted.isEmpty())
        reportRunningElsewhere(language, bus);
    else
        reportRefused(commands.notTaken(claim.refusals.size()), language, bus);
    return 1;
}

// A note this start was given and that was neither stored nor refused when the program ended (it
// was told to quit while the cue file was still being read): the start fails and says so, unless
// the write under way when it ended stored the note after all.
int reportEndedCommands(pinwell::AppDelegate& delegate, const pinwell::LaunchCommands& commands,
                        const QList<QUuid>& identities, const pinwell::DataFolders& folders,
                        const pinwell::platform::Clock& clock,
                        const pinwell::LanguageStore& language, int status)
{
    QList<qsizetype> unsettled = delegate.unsettledLaunchCommands();
    if (unsettled.isEmpty())
        return status;
    delegate.finish();
    pinwell::ContinuationStore store(folders.continuationsFile(), clock);
    if (const auto cues = store.load()) {
        QSet<QUuid> stored;
        for (const pinwell::Continuation& cue : cues.value())
            stored.insert(cue.id);
        unsettled.removeIf([&](qsizetype i) { return stored.contains(identities.value(i)); });
    }
    if (unsettled.isEmpty())
        return status;
    reportRefused(commands.endedBeforeCarriedOut(unsettled), language,
                  QDBusConnection::sessionBus());
    return 1;
}

const QString noDisplayText = QStringLiteral("There is no display to show Pinwell on.");

void printUsage(const pinwell::LanguageStore& language)
{
    std::printf("%s\n", qPrintable(language.lookupFilled(pinwell::LaunchCommands::usageTemplate(),
                                                         {pinwell::LaunchCommands::usageForm()})));
}

// Whether the X display the windows would go to answers. Qt ends the process outright when it
// cannot reach one; another platform chosen for Qt is left to Qt.
bool displayReachable(int argc, char** argv)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return true;
    QByteArray display;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "-display") == 0)
            display = argv[i + 1];
    }
    return pinwell::platform::X11Connection(display).isConnected();
}

// The start's arguments as the system gave them (see LaunchCommands::argumentText).
QStringList givenArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(pinwell::LaunchCommands::argumentText(QByteArrayView(argv[i])));
    return arguments;
}

// The arguments that may be commands: those of the start but the display it was given.
QStringList commandArguments(int argc, char** argv)
{
    QStringList arguments = givenArguments(argc, argv);
    for (qsizetype i = 1; i + 1 < arguments.size();) {
        if (arguments[i] == QLatin1String("-display"))
            arguments.remove(i, 2);
        else
            ++i;
    }
    return arguments;
}

// A start without a display (a console or remote shell, a timed job): the usage is still there
// for the asking, and every command says why it was not carried out.
int answerWithoutDisplay(int argc, char** argv)
{
    const QCoreApplication app(argc, argv);
    const pinwell::LaunchCommands commands =
        pinwell::LaunchCommands::read(givenArguments(argc, argv));
    const std::unique_ptr<pinwell::platform::UserDefaults> defaults =
        pinwell::platform::UserDefaults::openFile(pinwell::platform::folders::defaultsFile());
    const pinwell::LanguageStore language(*defaults);
    if (commands.helpAsked)
        printUsage(language);
    reportRefused(commands.refused, language, QDBusConnection::sessionBus());
    reportRefused(commands.notTaken(0, noDisplayText), language, QDBusConnection::sessionBus());
    if (commands.helpAsked && !commands.hasCommands())
        return 0;
    if (!commands.hasCommands())
        std::fprintf(stderr, "pinwell: %s\n", qPrintable(language.lookup(noDisplayText)));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (!displayReachable(argc, argv))
        return answerWithoutDisplay(argc, argv);
    // Until this process is the running copy it needs no windows, fonts or accessibility: a later
    // start hands its commands over and ends having built none of them.
    auto core = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pinwell"));

    // The program's own folders, resolved once: every store is handed these paths.
    const pinwell::DataFolders folders = pinwell::DataFolders::resolve();

    // The settings and the language they choose: one of each for the whole program.
    const std::unique_ptr<pinwell::platform::UserDefaults> defaults =
        pinwell::platform::UserDefaults::openFile(pinwell::platform::folders::defaultsFile());
    pinwell::LanguageStore language(*defaults);

    // Until then the session bus is reached through a connection of this start's own, closed
    // before the program is built: one opened while the first application object lived would
    // not serve the program's own objects once the second one is made.
    const QString startBusName = QStringLiteral("pinwell-start");
    auto startBus = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, startBusName));

    // Commands that cannot be carried out are refused here, aloud, and never handed over.
    const pinwell::LaunchCommands commands =
        pinwell::LaunchCommands::read(commandArguments(argc, argv));
    // The usage asked for beside commands does not drop them: they are carried out as usual.
    if (commands.helpAsked) {
        printUsage(language);
        if (!commands.hasCommands())
            return 0;
    }
    reportRefused(commands.refused, language, *startBus);
    if (!commands.refused.isEmpty() && commands.accepted.isEmpty())
        return 1;
    // A second start hands its URLs to the running instance and ends here; each URL keeps its
    // identity should this process become the instance after all.
    QList<QUuid> identities;
    for (qsizetype i = 0; i < commands.accepted.size(); ++i)
        identities.append(QUuid::createUuid());
    const pinwell::platform::SystemClock clock;
    pinwell::platform::Claim claim = pinwell::platform::DBusSingleInstance(clock, *startBus)
                                         .handOverToRunning(commands.accepted, identities);
    if (claim.outcome == pinwell::platform::InstanceClaim::handedOver ||
        claim.outcome == pinwell::platform::InstanceClaim::unanswered)
        return reportHandOver(claim, commands, language, *startBus);
    startBus.reset();
    QDBusConnection::disconnectFromBus(startBusName);

    // Window contents go to the X server over the socket, not through shared memory: with
    // shared memory every repaint of a region painted just before waits for the server's
    // round trip, several wake-ups for each frame of a small animation.
    qputenv("QT_XCB_NO_MITSHM", "1");
    // Every window is painted in memory; without this the media library turns each frame of the
    // capture hint's clip into an image through a hidden OpenGL context, which on a desktop
    // without a graphics driver compiles its shaders in software: about 0.4 s of the main
    // thread at the hint's first frame, with the pill not yet drawn.
    QApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    core.reset();
    QApplication app(argc, argv); // the font database needs the application object first
    QApplication::setApplicationName(QStringLiteral("Pinwell"));
    QApplication::setDesktopFileName(QStringLiteral("pinwell"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/Desktop/pinwell.svg")));
    QApplication::setQuitOnLastWindowClosed(false);
    // File-type icons come from the desktop's icon theme, and from Adwaita where it has none.
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));

    std::unique_ptr<pinwell::LinuxEnvironment> environment;
    pinwell::AppDelegate delegate(
        [&environment, &folders]() -> std::unique_ptr<pinwell::Coordinating> {
            pinwell::AppEnvironment services = environment->environment();
            services.folders = folders;
            return std::make_unique<pinwell::AppCoordinator>(std::move(services));
        });
    // Another start may have become the instance meanwhile: then this one hands over after all.
    pinwell::platform::DBusSingleInstance instance(clock);
    claim = pinwell::claimSingleInstance(
        instance, delegate, commands.accepted,
        [&commands, &language](const QStringList& answers) {
            reportRefused(commands.refusedByInstance(answers), language,
                          QDBusConnection::sessionBus(), false);
        },
        identities);
    if (claim.outcome == pinwell::platform::InstanceClaim::handedOver ||
        claim.outcome == pinwell::platform::InstanceClaim::unanswered)
        return reportHandOver(claim, commands, language, QDBusConnection::sessionBus());
    pinwell::platform::DataFolderLock dataFolder(folders.applicationSupport);
    if (dataFolder.acquire() == pinwell::platform::DataFolderLock::Outcome::heldElsewhere) {
        reportRunningElsewhere(language, QDBusConnection::sessionBus());
        return 1;
    }
    // Only the one writer, and before anything in the folders is written.
    folders.removeStaleTemporaryFiles(QDateTime::currentDateTimeUtc());

    pinwell::registerBundledFonts();
    // Controls ring their focus only where the person moved it with Tab.
    const pinwell::TabFocusFilter tabFocus(app);
    // Ctrl+Q, as the tray menu shows it, quits from every window of the program.
    const pinwell::QuitKey quitKey(app, [] { QCoreApplication::quit(); });
    const pinwell::ToolkitTranslation toolkitWords(language);
    pinwell::platform::quitApplicationOnTerminationSignals();
    environment = std::make_unique<pinwell::LinuxEnvironment>(*defaults, language);
    QTimer::singleShot(0, &delegate, &pinwell::AppDelegate::start);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &pinwell::AppDelegate::stop);
    const int status = QApplication::exec();
    return reportEndedCommands(delegate, commands, identities, folders, clock, language, status);
}
