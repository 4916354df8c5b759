#include "Pinwell/app/AppCoordinator.h"
#include "Pinwell/app/AppDelegate.h"
#include "Pinwell/storage/DataFolders.h"
#include "Pinwell/ui-kit/BundledFonts.h"
#include "Platform/linux/DBusSingleInstance.h"
#include "Platform/linux/TerminationSignals.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv); // the font database needs the application object first
    QApplication::setApplicationName(QStringLiteral("Pinwell"));
    QApplication::setDesktopFileName(QStringLiteral("pinwell"));
    QApplication::setQuitOnLastWindowClosed(false);

    // The program's own folders, resolved once: every store is handed these paths.
    const pinwell::DataFolders folders = pinwell::DataFolders::resolve();

    // A second start hands its URLs to the running instance and ends here.
    pinwell::AppDelegate delegate(
        [&folders] { return std::make_unique<pinwell::AppCoordinator>(folders); });
    pinwell::platform::DBusSingleInstance instance;
    if (!pinwell::claimSingleInstance(instance, delegate,
                                      pinwell::urlsFromArguments(QApplication::arguments())))
        return 0;
    // Only the one running instance, and before anything in the folders is written.
    folders.removeStaleTemporaryFiles(QDateTime::currentDateTimeUtc());

    pinwell::registerBundledFonts();
    pinwell::platform::quitApplicationOnTerminationSignals();
    QTimer::singleShot(0, &delegate, &pinwell::AppDelegate::applicationDidFinishLaunching);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
                     &pinwell::AppDelegate::applicationWillTerminate);
    return QApplication::exec();
}
