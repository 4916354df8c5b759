#pragma once

#include "support/e2e/AtspiClient.h"
#include "support/e2e/DunstNotifications.h"
#include "support/e2e/PinwellHome.h"
#include "support/e2e/ServiceProcess.h"
#include "support/e2e/Waiting.h"
#include "support/e2e/XConnection.h"
#include "support/e2e/XInput.h"

#include <QDBusConnection>
#include <QImage>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class X11Desktop;

// Failure messages of journeys show texts as text.
inline std::ostream& operator<<(std::ostream& out, const QString& text)
{
    return out << text.toStdString();
}

namespace pinwell::e2e {

class Reaper;

// xcompmgrShadows: xcompmgr -c, with the shadows people turn on.
enum class Compositor { none, xcompmgr, xcompmgrShadows, picom };
// The window manager of a test's desktop. Fluxbox and IceWM show their own panel at the bottom,
// with a system tray of their own. i3 tiles windows (without a bar); xfwm4 runs its own
// compositor.
enum class WindowManager { none, openbox, fluxbox, icewm, i3, xfwm4 };

// What runs on a test's desktop besides the program. The defaults are an ordinary desktop
// session: a window manager, a tray in a panel, a notification server and accessibility on.
struct DesktopOptions {
    int monitors = 1; // 2: two 1920x1080 monitors side by side (Xorg with the dummy driver)
    // A second X screen of 1920x1080 (":N.1", its own root window and coordinates), as a
    // "Zaphod" setup of two monitors without RandR gives.
    bool separateScreens = false;
    WindowManager windowManager = WindowManager::openbox;
    Compositor compositor = Compositor::none; // xcompmgr or picom on top of it
    bool trayHost = true;                     // trayer: a panel at the top right
    bool notifications = true;                // dunst
    bool accessibility = true;                // the AT-SPI bus, with accessibility switched on
    // Qt programs join the accessibility bus whatever the switch says; false: they follow the
    // switch, as on an ordinary desktop.
    bool toolkitAccessibilityAlwaysOn = true;
    QString language = QStringLiteral("C.UTF-8"); // LANG of every program started on it
    int scale = 1; // QT_SCALE_FACTOR of every program started on it: 2 for a 2x desktop
};

// A process that ran to its end (or was stopped at the deadline) and how long that took.
struct ProgramRun {
    std::optional<ProcessEnd> end; // none: still running at the deadline, then stopped
    std::chrono::milliseconds took{0};
    QString output; // what it wrote to standard error and standard output
};

// A test's own desktop session, so that end-to-end tests run side by side: its own X server,
// private session bus and temporary home with XDG folders, and the services the options ask for.
// Everything it starts is stopped when it goes, also after a failed assertion, and (through a
// watchdog) when the test process crashes or is killed.
class PrivateDesktop {
public:
    PrivateDesktop();
    ~PrivateDesktop();
    PrivateDesktop(const PrivateDesktop&) = delete;
    PrivateDesktop& operator=(const PrivateDesktop&) = delete;

    // Starts the session; the failure says which part did not come up, with its log.
    ::testing::AssertionResult start(const DesktopOptions& options = {});

    QString display() const { return m_display; }
    QString busAddress() const { return m_busAddress; }
    // The environment of every program started on this desktop.
    QProcessEnvironment environment() const;
    const PinwellHome& home() const { return m_home; }
    QString folder() const { return m_folder.path(); }

    // The real program, started with this desktop's environment.
    ServiceProcess& launchPinwell(const QStringList& arguments = {});
    // Where the real program's binary is, for a journey that starts it through another program
    // (one that gives it a file system of its own first) with `launch`.
    static QString pinwellBinary();
    // What runPinwell does when the running program was too busy to take the command (a loaded
    // machine, a program still starting): runs it again, as a person would, while the deadline
    // allows; or hands the refusal over, for journeys about it.
    enum class WhenBusy { runAgain, takeTheRefusal };
    // Runs the program once more (as a desktop entry does for a pinwell: link) and waits for
    // it to end, at most `deadline`. `changes` are set in its environment on top of the
    // desktop's (another session bus, say).
    ProgramRun runPinwell(const QStringList& arguments,
                          std::chrono::milliseconds deadline = defaultWait,
                          const QProcessEnvironment& changes = {},
                          WhenBusy whenBusy = WhenBusy::runAgain);
    // Any other program on this desktop; stopped with it.
    ServiceProcess& launch(const QString& name, const QString& program,
                           const QStringList& arguments = {});
    ServiceProcess& startChromium(const QString& address);
    // A service of the desktop by the name it was started under ("openbox", "dunst"), for a
    // journey that makes it slow or stops it; none when the desktop runs no such service.
    ServiceProcess* service(const QString& name) const;
    // Debian's Firefox ESR with a fresh profile, accessibility on.
    ServiceProcess& startFirefox(const QString& address);

    // A window of another application (its process, WM_CLASS and title) shown and made the
    // active window, as the window manager does when a person clicks it. Zero when the
    // activation did not happen.
    quint32 showApplicationWindow(qint32 pid, const QByteArray& instance,
                                  const QByteArray& windowClass, const QString& title);
    // Moves and sizes a window, one shown with showApplicationWindow or a program's own (the
    // window manager keeps it within the sizes the program allows).
    void placeWindow(quint32 window, const QRect& area);
    // Asks the window manager to make a window shown with showApplicationWindow full screen (or
    // no longer), as a person does with the application's own command (F11); true once the
    // window manager says it is.
    bool setFullScreen(quint32 window, bool fullScreen);
    // Fills a window shown with showApplicationWindow with one colour (0xRRGGBB).
    void paintWindow(quint32 window, quint32 colour);
    // Makes a window shown before the active window again, as a click on it would.
    bool activateWindow(quint32 window);
    // Closes a window shown with showApplicationWindow, as its application does.
    void closeWindow(quint32 window);
    // Switches to another workspace, as a person does with the window manager's keys; true once
    // the window manager says it is there.
    bool switchWorkspace(quint32 workspace);
    // Gives any application's window the keyboard and makes it the active window, as a click on
    // it does (without a window manager: the test sets the focus and the root's property).
    void giveKeyboard(quint32 window);
    quint32 activeWindow() const;
    // Whether the window manager has made a window of process `pid` the active window, so that
    // keys pressed now reach it. A Qt program may report a widget as focused a moment earlier.
    bool isActiveApplication(qint64 pid) const;

    XConnection& x() { return *m_x; }
    XInput& input() { return *m_input; }
    AtspiClient& accessibility() { return *m_accessibility; }
    DunstNotifications notifications() const { return DunstNotifications(sessionBus()); }
    QDBusConnection sessionBus() const;
    // A real capture of the screen (or of `area` of it).
    QImage capture(QRect area = {}) const;
    // Where process `pid` shows its icon in the tray panel.
    std::optional<QRect> trayIcon(qint64 pid) const;

private:
    ::testing::AssertionResult startDisplayServer(const DesktopOptions& options);
    ::testing::AssertionResult startSessionBus();
    ::testing::AssertionResult startServices(const DesktopOptions& options);
    ::testing::AssertionResult startWindowManager(WindowManager manager);
    ::testing::AssertionResult startService(const QString& name, const QString& program,
                                            const QStringList& arguments,
                                            const std::function<bool()>& ready,
                                            std::chrono::milliseconds deadline);
    ::testing::AssertionResult startTrayHost();
    ::testing::AssertionResult arrangeTwoMonitors();
    std::unique_ptr<ServiceProcess> makeProcess(const QString& name);
    class FailureWitness;
    // What the desktop showed and what its processes did, at a moment.
    struct Witnessed {
        QImage screen;
        QString processes;
    };
    Witnessed witness() const;
    void keepWhatFailed() const;
    ServiceProcess::Launch launchOf(const QString& name, const QString& program,
                                    const QStringList& arguments) const;
    bool hasBusName(const QString& name) const;

    QTemporaryDir m_folder;
    PinwellHome m_home;
    std::unique_ptr<Reaper> m_reaper;
    QString m_language;
    int m_scale = 1;
    bool m_accessibilityOn = false;
    bool m_toolkitAccessibilityAlwaysOn = true;
    bool m_windowManager = false;
    int m_started = 0; // numbers the log files

    std::unique_ptr<ServiceProcess> m_displayServer;
    QString m_display;
    std::unique_ptr<ServiceProcess> m_busDaemon;
    QString m_busAddress;
    QString m_busConnection;
    std::unique_ptr<XConnection> m_x;
    std::unique_ptr<XInput> m_input;
    std::unique_ptr<AtspiClient> m_accessibility;
    std::vector<std::unique_ptr<ServiceProcess>> m_services;
    std::unique_ptr<X11Desktop> m_windows;
    QList<quint32> m_clientWindows;
    std::vector<std::unique_ptr<ServiceProcess>> m_programs;
    FailureWitness* m_witness; // owned by GoogleTest's listeners while the desktop lives
    std::optional<Witnessed> m_atFailure;
};

} // namespace pinwell::e2e
