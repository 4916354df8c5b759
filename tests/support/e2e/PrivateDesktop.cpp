#include "support/e2e/PrivateDesktop.h"

#include "support/desktop/ChromiumBrowser.h"
#include "support/desktop/FirefoxBrowser.h"
#include "support/desktop/X11Desktop.h"
#include "support/e2e/Reaper.h"
#include "support/e2e/ScreenCapture.h"
#include "support/e2e/TrayPanel.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <atomic>
#include <iostream>
#include <sstream>

namespace pinwell::e2e {

namespace {

// Only a bound for a service that never comes up: on a machine loaded far beyond its cores,
// trayer has taken more than 20 s to show its panel.
constexpr std::chrono::milliseconds startDeadline = std::chrono::seconds(60);

// The sanitizers' reports in the program's logs, each from its first line on.
QStringList sanitizerReports(const QString& logs)
{
    static const QRegularExpression report(
        QStringLiteral("^(==\\d+==ERROR: \\w+Sanitizer|.*: runtime error: )"),
        QRegularExpression::MultilineOption);
    QStringList found;
    for (const QFileInfo& log : QDir(logs).entryInfoList({QStringLiteral("pinwell-*.log")})) {
        QFile file(log.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        const QRegularExpressionMatch match = report.match(text);
        if (match.hasMatch())
            found << log.fileName() + QStringLiteral(":\n") +
                         text.mid(match.capturedStart()).left(6000);
    }
    return found;
}

// A session bus that starts no service on demand: whatever answers on it, the test started.
const char* busConfiguration = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Xorg's dummy driver: a headless server whose outputs RandR can arrange like real monitors.
const char* dummyServerConfiguration = R"(Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0-1000.0
  VertRefresh 5.0-200.0
  Modeline "1920x1080" 148.50 1920 2008 2052 2200 1080 1084 1089 1125 +hsync +vsync
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "1920x1080"
    Virtual 3840 1080
  EndSubSection
EndSection
)";

bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

::testing::AssertionResult failure(const QString& what, const ServiceProcess* process = nullptr)
{
    ::testing::AssertionResult result = ::testing::AssertionFailure();
    result << what.toStdString();
    if (process)
        result << "\n--- " << process->name().toStdString() << " log ---\n"
               << process->logTail().toStdString();
    return result;
}

// A copy of the files under `from` in `to`, folders and all.
void copyFolder(const QString& from, const QString& to)
{
    QDirIterator files(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString copy = to + u'/' + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(copy).absolutePath());
        QFile::copy(file, copy);
    }
}

// What a process is doing: its state and, when it sleeps, the kernel function it waits in.
QString processState(qint64 pid)
{
    const QString stat =
        QString::fromLatin1(PinwellHome::read(QStringLiteral("/proc/%1/stat").arg(pid)));
    const QString wchan =
        QString::fromLatin1(PinwellHome::read(QStringLiteral("/proc/%1/wchan").arg(pid)));
    if (stat.isEmpty())
        return QStringLiteral("ended");
    return stat.section(u')', -1).section(u' ', 1, 1) + u' ' + wchan;
}

} // namespace

// Notes what the desktop shows at the moment the journey first fails.
class PrivateDesktop::FailureWitness : public ::testing::EmptyTestEventListener {
public:
    explicit FailureWitness(PrivateDesktop& desktop) : m_desktop(desktop) {}
    void OnTestPartResult(const ::testing::TestPartResult& result) override
    {
        if (result.failed() && !m_desktop.m_atFailure)
            m_desktop.m_atFailure = m_desktop.witness();
    }

private:
    PrivateDesktop& m_desktop;
};

PrivateDesktop::PrivateDesktop()
    : m_folder(QDir::tempPath() + "/pinwell-e2e-XXXXXX"), m_home(m_folder.path() + "/home"),
      m_reaper(std::make_unique<Reaper>(m_folder.path())), m_witness(new FailureWitness(*this))
{
    ::testing::UnitTest::GetInstance()->listeners().Append(m_witness);
}

PrivateDesktop::~PrivateDesktop()
{
    delete ::testing::UnitTest::GetInstance()->listeners().Release(m_witness);
    if (::testing::Test::HasFailure())
        keepWhatFailed();
    // Programs first, then the desktop's own services, then the bus and the display they use.
    while (!m_programs.empty())
        m_programs.pop_back();
    // In a sanitizer build the program reports a memory fault or a leak in its log (once it has
    // ended, for leaks); the log goes with the desktop, so the report is handed to the test.
    for (const QString& report : sanitizerReports(folder() + QStringLiteral("/logs")))
        ADD_FAILURE() << report.toStdString();
    m_windows.reset();
    while (!m_services.empty())
        m_services.pop_back();
    m_accessibility.reset();
    if (!m_busConnection.isEmpty())
        QDBusConnection::disconnectFromBus(m_busConnection);
    m_input.reset();
    m_x.reset();
    m_busDaemon.reset();
    m_displayServer.reset();
    m_reaper.reset();
}

PrivateDesktop::Witnessed PrivateDesktop::witness() const
{
    Witnessed seen;
    if (m_x)
        seen.screen = captureScreen(*m_x);
    QStringList processes;
    for (const auto* started : {&m_services, &m_programs})
        for (const std::unique_ptr<ServiceProcess>& process : *started) {
            QString state = processState(process->pid());
            // How a process that has ended ended: its exit status or the signal.
            const auto end = process->isRunning()
                                 ? std::nullopt
                                 : process->waitForEnd(std::chrono::milliseconds(0));
            if (end) {
                std::ostringstream how;
                PrintTo(*end, &how);
                state = QStringLiteral("ended (%1)").arg(QString::fromStdString(how.str()));
            }
            processes.append(
                QStringLiteral("%1 %2 %3").arg(process->name()).arg(process->pid()).arg(state));
        }
    seen.processes = processes.join(u'\n');
    return seen;
}

// A failed journey leaves what a person would look at to see why: a capture of the screen as it
// was when the journey ended, the logs of everything on the desktop, the program's files and what
// each process was doing. They go to journey-failures/<test> in the folder the test runs in (the
// test's folder of the build under CTest), or under PINWELL_JOURNEY_FAILURES.
void PrivateDesktop::keepWhatFailed() const
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!test || !m_folder.isValid())
        return;
    QString base = qEnvironmentVariable("PINWELL_JOURNEY_FAILURES");
    if (base.isEmpty())
        base = QDir::currentPath() + QStringLiteral("/journey-failures");
    QString name =
        QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name());
    name.replace(u'/', u'_');
    // A journey may stand on several desktops one after another: each keeps its own, and the
    // first replaces what an earlier run of the journey kept.
    static QHash<QString, int> keptSoFar;
    const int count = ++keptSoFar[name];
    const QString kept =
        base + u'/' + name + (count > 1 ? QStringLiteral("-%1").arg(count) : QString());
    QDir(kept).removeRecursively();
    if (!QDir().mkpath(kept))
        return;
    const Witnessed seen = m_atFailure ? *m_atFailure : witness();
    seen.screen.save(kept + QStringLiteral("/screen.png"));
    PinwellHome::write(kept + QStringLiteral("/processes.txt"), seen.processes.toUtf8());
    copyFolder(folder() + QStringLiteral("/logs"), kept + QStringLiteral("/logs"));
    copyFolder(m_home.dataFolder(), kept + QStringLiteral("/data"));
    copyFolder(m_home.configHome() + QStringLiteral("/Pinwell"), kept + QStringLiteral("/config"));
    std::cerr << "The screen and what each process did when the journey failed, the logs and the "
                 "program's files are kept in "
              << kept.toStdString() << std::endl;
}

::testing::AssertionResult PrivateDesktop::start(const DesktopOptions& options)
{
    if (!m_folder.isValid() || !m_reaper->isRunning())
        return failure(QStringLiteral("no temporary folder or watchdog for the desktop"));
    m_language = options.language;
    m_scale = options.scale;
    m_accessibilityOn = options.accessibility;
    m_toolkitAccessibilityAlwaysOn = options.toolkitAccessibilityAlwaysOn;
    for (const QString& folder : {m_home.dataHome(), m_home.configHome(), m_home.cacheHome(),
                                  folder() + "/runtime", folder() + "/logs", folder() + "/bus"}) {
        if (!QDir().mkpath(folder))
            return failure("cannot make " + folder);
    }
    QFile::setPermissions(folder() + "/runtime",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (auto started = startDisplayServer(options); !started)
        return started;
    if (auto started = startSessionBus(); !started)
        return started;
    m_accessibility = std::make_unique<AtspiClient>(sessionBus());
    return startServices(options);
}

QProcessEnvironment PrivateDesktop::environment() const
{
    QProcessEnvironment environment;
    const QProcessEnvironment outside = QProcessEnvironment::systemEnvironment();
    // The sanitizers' options of a sanitizer build (suppressions included) reach the programs too.
    for (const char* kept : {"PATH", "USER", "LOGNAME", "TMPDIR", "TZ", "ASAN_OPTIONS",
                             "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (outside.contains(kept))
            environment.insert(kept, outside.value(kept));
    }
    environment.insert("HOME", m_home.path());
    environment.insert("XDG_DATA_HOME", m_home.dataHome());
    environment.insert("XDG_CONFIG_HOME", m_home.configHome());
    environment.insert("XDG_CACHE_HOME", m_home.cacheHome());
    environment.insert("XDG_RUNTIME_DIR", folder() + "/runtime");
    environment.insert("XDG_SESSION_TYPE", "x11");
    environment.insert("DISPLAY", m_display);
    environment.insert("DBUS_SESSION_BUS_ADDRESS", m_busAddress);
    environment.insert("LANG", m_language);
    environment.insert("LANGUAGE", "");
    environment.insert("GSETTINGS_BACKEND", "memory");
    if (m_scale != 1)
        environment.insert("QT_SCALE_FACTOR", QString::number(m_scale));
    if (!m_accessibilityOn)
        environment.insert("NO_AT_BRIDGE", "1");
    else if (m_toolkitAccessibilityAlwaysOn)
        environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    return environment;
}

std::unique_ptr<ServiceProcess> PrivateDesktop::makeProcess(const QString& name)
{
    return std::make_unique<ServiceProcess>(name, *m_reaper);
}

ServiceProcess::Launch PrivateDesktop::launchOf(const QString& name, const QString& program,
                                                const QStringList& arguments) const
{
    const QString log = QStringLiteral("%1/logs/%2-%3.log").arg(folder(), name).arg(m_started);
    QProcessEnvironment environment = this->environment();
    // The program under test sees the applications the harness shows the tests (those the
    // project installs), never what else the machine has; the desktop's own programs (window
    // manager, browsers, file managers) keep the machine's folders, which they need. The program
    // may be started through another (env with a set clock, strace with a slow disk).
    const QString pinwell = QStringLiteral(PINWELL_BINARY);
    if (name == QStringLiteral("pinwell") || program == pinwell || arguments.contains(pinwell)) {
        const QProcessEnvironment outside = QProcessEnvironment::systemEnvironment();
        for (const char* kept : {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS"}) {
            if (outside.contains(kept))
                environment.insert(kept, outside.value(kept));
        }
    }
    return {program, arguments, environment, log, false};
}

::testing::AssertionResult PrivateDesktop::startDisplayServer(const DesktopOptions& options)
{
    ServiceProcess::Launch launch;
    if (options.monitors == 2) {
        const QString configFolder = folder() + "/xorg.conf.d";
        if (!QDir().mkpath(configFolder) ||
            !writeText(folder() + "/xorg.conf", dummyServerConfiguration))
            return failure(QStringLiteral("cannot write the Xorg configuration"));
        launch = launchOf("xorg", "Xorg",
                          {"-displayfd", "1", "-config", folder() + "/xorg.conf", "-configdir",
                           configFolder, "-logfile", folder() + "/logs/xorg-server.log", "-noreset",
                           "-nolisten", "tcp", "-novtswitch", "-sharevts"});
    } else if (options.monitors == 1) {
        QStringList arguments = {"-displayfd", "1", "-screen", "0", "1920x1080x24"};
        if (options.separateScreens)
            arguments << "-screen"
                      << "1"
                      << "1920x1080x24";
        launch = launchOf("xvfb", "Xvfb",
                          arguments +
                              QStringList{"-nolisten", "tcp", "-noreset", "+extension", "RANDR"});
    } else {
        return failure(QStringLiteral("a desktop has one or two monitors"));
    }
    // The server picks a free display itself and names it once it accepts connections.
    launch.readOutput = true;
    m_displayServer = makeProcess(launch.program);
    if (!m_displayServer->start(launch))
        return failure("cannot run " + launch.program, m_displayServer.get());
    const std::optional<QByteArray> number = m_displayServer->readLine(startDeadline);
    if (!number || number->isEmpty())
        return failure(launch.program + " named no display", m_displayServer.get());
    m_display = ":" + QString::fromLatin1(*number);
    m_x = std::make_unique<XConnection>(m_display);
    if (!m_x->isConnected())
        return failure("cannot connect to " + m_display, m_displayServer.get());
    m_input = std::make_unique<XInput>(*m_x);
    return options.monitors == 2 ? arrangeTwoMonitors() : ::testing::AssertionSuccess();
}

::testing::AssertionResult PrivateDesktop::arrangeTwoMonitors()
{
    const QList<QStringList> steps = {
        {"--addmode", "DUMMY1", "1920x1080"},
        {"--output", "DUMMY0", "--mode", "1920x1080", "--pos", "0x0", "--primary"},
        {"--output", "DUMMY1", "--mode", "1920x1080", "--pos", "1920x0"},
        // A query probes the outputs: the dummy driver then reports both as connected, as real
        // monitors are (a "disconnected" output that is on gets no updates from Qt).
        {"--query"},
    };
    for (const QStringList& step : steps) {
        std::unique_ptr<ServiceProcess> xrandr = makeProcess("xrandr");
        if (!xrandr->start(launchOf("xrandr", "xrandr", step)) ||
            xrandr->waitForEnd(startDeadline) != ProcessEnd::exited(0))
            return failure("xrandr " + step.join(' ') + " failed", xrandr.get());
    }
    m_x = std::make_unique<XConnection>(m_display); // the screen has grown
    m_input = std::make_unique<XInput>(*m_x);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PrivateDesktop::startSessionBus()
{
    const QString configuration = folder() + "/session.conf";
    if (!writeText(configuration,
                   QString::fromLatin1(busConfiguration).arg(folder() + "/bus").toUtf8()))
        return failure(QStringLiteral("cannot write the bus configuration"));
    ServiceProcess::Launch launch = launchOf(
        "dbus", "dbus-daemon",
        {"--config-file=" + configuration, "--nofork", "--nopidfile", "--print-address=1"});
    launch.readOutput = true;
    m_busDaemon = makeProcess("dbus-daemon");
    if (!m_busDaemon->start(launch))
        return failure(QStringLiteral("cannot run dbus-daemon"), m_busDaemon.get());
    const std::optional<QByteArray> address = m_busDaemon->readLine(startDeadline);
    if (!address || address->isEmpty())
        return failure(QStringLiteral("dbus-daemon gave no address"), m_busDaemon.get());
    m_busAddress = QString::fromUtf8(*address);
    static std::atomic<int> serial{0};
    m_busConnection = QStringLiteral("e2e-session-%1").arg(serial++);
    if (!QDBusConnection::connectToBus(m_busAddress, m_busConnection).isConnected())
        return failure("cannot connect to the session bus at " + m_busAddress);
    return ::testing::AssertionSuccess();
}

QDBusConnection PrivateDesktop::sessionBus() const
{
    return QDBusConnection(m_busConnection);
}

bool PrivateDesktop::hasBusName(const QString& name) const
{
    return sessionBus().interface()->isServiceRegistered(name).value();
}

::testing::AssertionResult PrivateDesktop::startService(const QString& name, const QString& program,
                                                        const QStringList& arguments,
                                                        const std::function<bool()>& ready,
                                                        std::chrono::milliseconds deadline)
{
    std::unique_ptr<ServiceProcess> service = makeProcess(name);
    ++m_started;
    if (!service->start(launchOf(name, program, arguments)))
        return failure("cannot run " + program, service.get());
    const bool up = waitUntil([&] { return ready() || !service->isRunning(); }, deadline) &&
                    service->isRunning();
    ServiceProcess* started = service.get();
    m_services.push_back(std::move(service));
    if (up)
        return ::testing::AssertionSuccess();
    if (const std::optional<ProcessEnd> end = started->waitForEnd(std::chrono::milliseconds(0))) {
        std::ostringstream how;
        PrintTo(*end, &how);
        return failure(name + " ended (" + QString::fromStdString(how.str()) + ")", started);
    }
    return failure(name + " did not come up", started);
}

::testing::AssertionResult PrivateDesktop::startServices(const DesktopOptions& options)
{
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    // Accessibility first: toolkits look for its bus when they start.
    if (options.accessibility) {
        result = startService(
            "at-spi", "/usr/libexec/at-spi-bus-launcher", {"--launch-immediately"},
            [this] { return hasBusName(QStringLiteral("org.a11y.Bus")); }, startDeadline);
        if (!result)
            return result;
        QDBusMessage enable = QDBusMessage::createMethodCall(
            "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set");
        enable << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled")
               << QVariant::fromValue(QDBusVariant(true));
        if (sessionBus()
                .call(enable, QDBus::Block, int(patient(std::chrono::seconds(5)).count()))
                .type() != QDBusMessage::ReplyMessage)
            return failure(QStringLiteral("cannot switch accessibility on"));
        if (!waitUntil([this] { return m_accessibility->connect(); }, startDeadline))
            return failure(QStringLiteral("cannot reach the accessibility bus"));
    }
    if (options.windowManager != WindowManager::none) {
        result = startWindowManager(options.windowManager);
        if (!result)
            return result;
    }
    if (options.compositor != Compositor::none) {
        const bool picom = options.compositor == Compositor::picom;
        QStringList arguments;
        if (picom)
            arguments = {"--backend", "xrender", "--config", "/dev/null"};
        else if (options.compositor == Compositor::xcompmgrShadows)
            arguments = {"-c"};
        result = startService(
            picom ? "picom" : "xcompmgr", picom ? "picom" : "xcompmgr", arguments,
            [this] { return m_x->selectionOwner("_NET_WM_CM_S0") != XCB_NONE; }, startDeadline);
        if (!result)
            return result;
    }
    if (options.notifications) {
        result = startService(
            "dunst", "dunst", {},
            [this] { return hasBusName(QStringLiteral("org.freedesktop.Notifications")); },
            startDeadline);
        if (!result)
            return result;
    }
    if (options.trayHost)
        result = startTrayHost();
    return result;
}

// Now and then trayer owns the tray and has made its panel, but the panel never shows: seen
// once in some hundreds of desktops on a loaded machine, trayer idle and silent. A second trayer
// takes its place before the desktop counts as failed.
::testing::AssertionResult PrivateDesktop::startTrayHost()
{
    const auto shown = [this] {
        const auto panel = trayPanel(*m_x);
        return m_x->selectionOwner("_NET_SYSTEM_TRAY_S0") != XCB_NONE && panel &&
               m_x->isViewable(*panel);
    };
    const QStringList arguments = {"--edge",      "top",     "--align",  "right",
                                   "--widthtype", "request", "--height", "24"};
    ::testing::AssertionResult result =
        startService("trayer", "trayer", arguments, shown, startDeadline / 2);
    if (!result) {
        m_services.pop_back();
        result = startService("trayer", "trayer", arguments, shown, startDeadline);
    }
    if (!result) {
        const auto panel = trayPanel(*m_x);
        result << "\ntray selection owned: "
               << (m_x->selectionOwner("_NET_SYSTEM_TRAY_S0") != XCB_NONE)
               << ", panel window: " << (panel ? int(*panel) : 0)
               << ", viewable: " << (panel && m_x->isViewable(*panel));
    }
    return result;
}

::testing::AssertionResult PrivateDesktop::startWindowManager(WindowManager manager)
{
    m_windowManager = true;
    QString program;
    QStringList arguments;
    switch (manager) {
    case WindowManager::none:
        return ::testing::AssertionSuccess();
    case WindowManager::openbox:
        program = QStringLiteral("openbox");
        arguments = {QStringLiteral("--sm-disable")};
        break;
    case WindowManager::fluxbox:
        // Debian's style sets a wallpaper through a setter that is not installed, and says so in
        // a window of its own: a flat style instead. A written configuration version keeps
        // fluxbox from rewriting the file with its defaults.
        if (!QDir().mkpath(m_home.path() + "/.fluxbox") ||
            !writeText(m_home.path() + "/.fluxbox/init",
                       "session.configVersion: 13\n"
                       "session.styleFile: /usr/share/fluxbox/styles/Nyz\n"
                       "session.screen0.rootCommand:\n"))
            return failure(QStringLiteral("cannot write the fluxbox configuration"));
        program = QStringLiteral("fluxbox");
        break;
    case WindowManager::icewm:
        program = QStringLiteral("icewm");
        break;
    case WindowManager::i3: {
        // A configuration of its own: without one i3 asks in a window of its own whether to
        // write one, and starts a bar with a status program.
        const QString configuration = folder() + "/i3.conf";
        if (!writeText(configuration, "# i3 config file (v4)\nfont pango:monospace 8\n"))
            return failure(QStringLiteral("cannot write the i3 configuration"));
        program = QStringLiteral("i3");
        arguments = {QStringLiteral("-c"), configuration};
        break;
    }
    case WindowManager::xfwm4:
        program = QStringLiteral("xfwm4");
        arguments = {QStringLiteral("--compositor=on")};
        break;
    }
    // The work area is among the last things a window manager sets up before it handles
    // requests; i3 sets none, and names its workspace last. xfwm4 also composites.
    const auto ready = [this, manager] {
        if (!m_x->windowProperty(m_x->root(), "_NET_SUPPORTING_WM_CHECK"))
            return false;
        if (manager == WindowManager::i3)
            return m_x->cardinal(m_x->root(), "_NET_CURRENT_DESKTOP").has_value();
        if (manager == WindowManager::xfwm4 && m_x->selectionOwner("_NET_WM_CM_S0") == XCB_NONE)
            return false;
        return !m_x->bytes(m_x->root(), m_x->atom("_NET_WORKAREA")).isEmpty();
    };
    return startService(program, program, arguments, ready, startDeadline);
}

ServiceProcess& PrivateDesktop::launch(const QString& name, const QString& program,
                                       const QStringList& arguments)
{
    ++m_started;
    m_programs.push_back(makeProcess(name));
    m_programs.back()->start(launchOf(name, program, arguments));
    return *m_programs.back();
}

ServiceProcess* PrivateDesktop::service(const QString& name) const
{
    for (const auto& service : m_services)
        if (service->name() == name)
            return service.get();
    return nullptr;
}

ServiceProcess& PrivateDesktop::launchPinwell(const QStringList& arguments)
{
    return launch(QStringLiteral("pinwell"), pinwellBinary(), arguments);
}

QString PrivateDesktop::pinwellBinary()
{
    return QStringLiteral(PINWELL_BINARY);
}

ProgramRun PrivateDesktop::runPinwell(const QStringList& arguments,
                                      std::chrono::milliseconds deadline,
                                      const QProcessEnvironment& changes, WhenBusy whenBusy)
{
    ProgramRun run;
    const auto refusedAsBusy = [&] {
        return run.end == ProcessEnd::exited(1) &&
               run.output.contains(QStringLiteral("did not answer in time"));
    };
    waitUntil(
        [&] {
            ++m_started;
            ServiceProcess process(QStringLiteral("pinwell"), *m_reaper);
            QElapsedTimer timer;
            timer.start();
            ServiceProcess::Launch launch =
                launchOf("pinwell", QStringLiteral(PINWELL_BINARY), arguments);
            for (const QString& name : changes.keys())
                launch.environment.insert(name, changes.value(name));
            run = ProgramRun();
            if (!process.start(launch))
                return true;
            run.end = process.waitForEnd(deadline);
            run.took = std::chrono::milliseconds(timer.elapsed());
            run.output = QString::fromUtf8(PinwellHome::read(launch.logFile));
            return whenBusy == WhenBusy::takeTheRefusal || !refusedAsBusy();
        },
        deadline);
    return run;
}

ServiceProcess& PrivateDesktop::startChromium(const QString& address)
{
    const QString profile = folder() + "/chromium";
    const QString scratch =
        QStringLiteral("TMPDIR=") + test::ChromiumBrowser::scratchFolder(profile);
    return launch(QStringLiteral("chromium"), QStringLiteral("env"),
                  QStringList{scratch, test::ChromiumBrowser::program()} +
                      test::ChromiumBrowser::arguments(profile, address));
}

void PrivateDesktop::giveKeyboard(quint32 window)
{
    if (!m_windows)
        m_windows = std::make_unique<X11Desktop>(m_display.toLocal8Bit());
    if (m_windowManager)
        m_windows->requestActivation(window);
    else
        m_windows->focus(window);
}

ServiceProcess& PrivateDesktop::startFirefox(const QString& address)
{
    const QString profile = folder() + "/firefox";
    QDir().mkpath(profile);
    test::FirefoxBrowser::writeProfile(profile);
    return launch(QStringLiteral("firefox"), QStringLiteral("env"),
                  test::FirefoxBrowser::environmentAssignments() +
                      QStringList{test::FirefoxBrowser::program(), QStringLiteral("--profile"),
                                  profile, address});
}

quint32 PrivateDesktop::activeWindow() const
{
    return m_x->windowProperty(m_x->root(), "_NET_ACTIVE_WINDOW").value_or(XCB_NONE);
}

bool PrivateDesktop::isActiveApplication(qint64 pid) const
{
    const quint32 active = activeWindow();
    return active != XCB_NONE && m_x->windowProperty(active, "_NET_WM_PID") == quint32(pid);
}

quint32 PrivateDesktop::showApplicationWindow(qint32 pid, const QByteArray& instance,
                                              const QByteArray& windowClass, const QString& title)
{
    if (!m_windows)
        m_windows = std::make_unique<X11Desktop>(m_display.toLocal8Bit());
    const xcb_window_t window = m_windows->createWindow(pid, instance, windowClass, title);
    m_clientWindows.append(window);
    m_windows->map(window);
    if (m_windowManager) {
        // The manager takes the window over first; it then honours a pager's activation.
        waitUntil([&] { return m_x->isViewable(window); });
    } else {
        m_windows->setClientList(m_clientWindows);
    }
    return activateWindow(window) ? window : XCB_NONE;
}

void PrivateDesktop::placeWindow(quint32 window, const QRect& area)
{
    if (!m_windows)
        m_windows = std::make_unique<X11Desktop>(m_display.toLocal8Bit());
    m_windows->moveResize(window, area);
}

bool PrivateDesktop::setFullScreen(quint32 window, bool fullScreen)
{
    if (!m_windows)
        return false;
    m_windows->requestFullScreen(window, fullScreen);
    const xcb_atom_t state = m_x->atom("_NET_WM_STATE_FULLSCREEN");
    return waitUntil([&] {
        const QByteArray states = m_x->bytes(window, m_x->atom("_NET_WM_STATE"));
        const auto* atoms = reinterpret_cast<const xcb_atom_t*>(states.constData());
        return std::count(atoms, atoms + states.size() / 4, state) == (fullScreen ? 1 : 0);
    });
}

void PrivateDesktop::paintWindow(quint32 window, quint32 colour)
{
    if (m_windows)
        m_windows->setBackground(window, colour);
}

// A request the window manager drops (one that comes while another window is being activated)
// leaves another window in front: the person clicks the window again. That other window is
// named on the test's output, so that a window that takes the front unasked is seen.
bool PrivateDesktop::activateWindow(quint32 window)
{
    if (!m_windows)
        return false;
    return waitUntil([&] {
        if (m_windowManager)
            m_windows->requestActivation(window);
        else
            m_windows->setActiveWindow(window);
        if (waitUntil([&] { return activeWindow() == window; }, std::chrono::seconds(5)))
            return true;
        std::cerr << "asking again to activate \"" << m_x->title(window).toStdString() << "\": \""
                  << m_x->title(activeWindow()).toStdString() << "\" is active\n";
        return false;
    });
}

void PrivateDesktop::closeWindow(quint32 window)
{
    if (!m_windows)
        return;
    m_clientWindows.removeAll(window);
    m_windows->destroyWindow(window);
    if (!m_windowManager)
        m_windows->setClientList(m_clientWindows);
}

bool PrivateDesktop::switchWorkspace(quint32 workspace)
{
    if (!m_windows)
        m_windows = std::make_unique<X11Desktop>(m_display.toLocal8Bit());
    if (m_windowManager)
        m_windows->requestDesktop(workspace);
    else
        m_windows->setCurrentDesktop(workspace);
    return waitUntil(
        [&] { return m_x->cardinal(m_x->root(), "_NET_CURRENT_DESKTOP") == workspace; });
}

QImage PrivateDesktop::capture(QRect area) const
{
    return captureScreen(*m_x, area);
}

std::optional<QRect> PrivateDesktop::trayIcon(qint64 pid) const
{
    return trayIconOf(*m_x, pid);
}

} // namespace pinwell::e2e
