#include "Pinwell/app/AppDelegate.h"
#include "Pinwell/ui-kit/BundledFonts.h"
#include "Platform/linux/TerminationSignals.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv); // the font database needs the application object first
    QApplication::setApplicationName(QStringLiteral("Pinwell"));
    QApplication::setDesktopFileName(QStringLiteral("pinwell"));
    QApplication::setQuitOnLastWindowClosed(false);
    pinwell::registerBundledFonts();
    pinwell::platform::quitApplicationOnTerminationSignals();

    pinwell::AppDelegate delegate;
    delegate.openURLs(pinwell::urlsFromArguments(QApplication::arguments()));
    QTimer::singleShot(0, &delegate, &pinwell::AppDelegate::applicationDidFinishLaunching);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
                     &pinwell::AppDelegate::applicationWillTerminate);
    return QApplication::exec();
}
