#include "Pinwell/app/AppDelegate.h"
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

    // A second start hands its URLs to the running instance and ends here.
    pinwell::AppDelegate delegate;
    pinwell::platform::DBusSingleInstance instance;
    if (!pinwell::claimSingleInstance(instance, delegate,
                                      pinwell::urlsFromArguments(QApplication::arguments())))
        return 0;

    pinwell::registerBundledFonts();
    pinwell::platform::quitApplicationOnTerminationSignals();
    QTimer::singleShot(0, &delegate, &pinwell::AppDelegate::applicationDidFinishLaunching);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
                     &pinwell::AppDelegate::applicationWillTerminate);
    return QApplication::exec();
}
