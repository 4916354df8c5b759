/*
 * Starts real X desktops and checks them from outside: over D-Bus, by X properties and selections,
 * by captured pixels and through the accessibility tree. A test makes its own PrivateDesktop,
 * calls start() with the options it needs before using anything else of it, and lets the
 * destructor take the desktop down. Much of what is read arrives late from other processes, so
 * such checks poll with waitUntil. The last test runs this same executable again as a child, told
 * by two environment variables what to do, and then looks for what the child left behind.
 */
#include "support/e2e/PrivateDesktop.h"
#include "support/desktop/ChromiumBrowser.h"
#include "support/desktop/PageServer.h"
#include "support/e2e/ScreenCapture.h"
#include "support/e2e/TrayPanel.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <cstdlib>
#include <unistd.h>
#include <xcb/randr.h>

// The private desktop that every journey stands on: the services it is asked for, the senses
// and hands it gives a test, and that nothing it starts outlives the test.

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

// One row of the services test: what is asked of start() and what must then be found on the
// desktop.
struct ServicesCase {
    const char* name;
    // Left as {}, these are the defaults, which the "ordinary" row expects to bring up everything
    // but a compositor.
    DesktopOptions options;
    // The rows fill these flags by position, so their order here is part of the table: changing it
    // changes the meaning of each row without a compile error where all are bool.
    bool windowManager, tray, notifications, accessibility, compositor;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ServicesCase; without it a failure prints the struct as raw bytes.
void PrintTo(const ServicesCase& c, std::ostream* out)
{
    *out << c.name;
}

class DesktopServices : public ::testing::TestWithParam<ServicesCase> {};

// False stands for "no" as well as for "no answer": an error reply or a timeout after 2 s counts
// as accessibility being off, which is what the bare desktop expects.
bool accessibilityEnabled(PrivateDesktop& desktop)
{
    QDBusMessage get = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus",
                                                      "org.freedesktop.DBus.Properties", "Get");
    get << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled");
    const QDBusMessage reply = desktop.sessionBus().call(get, QDBus::Block, 2000);
    // Properties.Get wraps its value in a variant, hence the two steps of unpacking. value(0) on
    // an empty argument list gives an invalid QVariant, which ends as false.
    return reply.type() == QDBusMessage::ReplyMessage &&
           reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
}

// An empty name means that nobody answered within 2 s, so the caller can compare a missing server
// with "".
QString notificationServerName(PrivateDesktop& desktop)
{
    const QDBusMessage reply = desktop.sessionBus().call(
        QDBusMessage::createMethodCall("org.freedesktop.Notifications",
                                       "/org/freedesktop/Notifications",
                                       "org.freedesktop.Notifications", "GetServerInformation"),
        QDBus::Block, 2000);
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toString()
                                                      : QString();
}

} // namespace

TEST_P(DesktopServices, runWhatWasAskedForAndNothingElse)
{
    const ServicesCase& c = GetParam();
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start(c.options));
    XConnection& x = desktop.x();
    // A window manager that follows EWMH sets this property on the root window, so its presence
    // shows one is running whichever it is.
    EXPECT_EQ(x.windowProperty(x.root(), "_NET_SUPPORTING_WM_CHECK").has_value(), c.windowManager);
    EXPECT_EQ(trayPanel(x).has_value(), c.tray);
    // A compositing manager owns the selection _NET_WM_CM_Sn for its screen n; owning it on screen
    // 0 is how one is told from none.
    EXPECT_EQ(x.selectionOwner("_NET_WM_CM_S0") != XCB_NONE, c.compositor);
    // A null QString equals "" in Qt, so the empty result of a missing server matches here.
    EXPECT_EQ(notificationServerName(desktop), c.notifications ? "dunst" : "");
    EXPECT_EQ(accessibilityEnabled(desktop), c.accessibility);
    EXPECT_EQ(x.screenSize(), QSize(1920, 1080));
}

// The name of a row becomes the suffix of the test's name, so it must be unique and hold no spaces
// or dashes.
INSTANTIATE_TEST_SUITE_P(
    PrivateDesktop, DesktopServices,
    ::testing::Values(
        ServicesCase{"ordinary", {}, true, true, true, true, false},
        ServicesCase{"bare",
                     {.windowManager = WindowManager::none,
                      .trayHost = false,
                      .notifications = false,
                      .accessibility = false},
                     false,
                     false,
                     false,
                     false,
                     false},
        ServicesCase{
            "xcompmgr", {.compositor = Compositor::xcompmgr}, true, true, true, true, true},
        ServicesCase{"picom", {.compositor = Compositor::picom}, true, true, true, true, true},
        // Fluxbox and IceWM hold the system tray in their own panels.
        ServicesCase{"fluxbox",
                     {.windowManager = WindowManager::fluxbox, .trayHost = false},
                     true,
                     false,
                     true,
                     true,
                     false},
        ServicesCase{"icewm",
                     {.windowManager = WindowManager::icewm, .trayHost = false},
                     true,
                     false,
                     true,
                     true,
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

// Both monitors belong to one X screen: its width is the sum, 2 × 1920 = 3840, and its height
// stays 1080.
TEST(PrivateDesktop, twoMonitorsAreTwoScreensSideBySide)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start({.monitors = 2, .trayHost = false, .notifications = false}));
    XConnection& x = desktop.x();
    EXPECT_EQ(x.screenSize(), QSize(3840, 1080));
    // The 1 asks for active monitors alone. The reply is allocated by xcb with malloc and belongs
    // to the caller.
    xcb_randr_get_monitors_reply_t* reply = xcb_randr_get_monitors_reply(
        x.get(), xcb_randr_get_monitors(x.get(), x.root(), 1), nullptr);
    ASSERT_TRUE(reply);
    QList<QRect> monitors;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply); it.rem;
         xcb_randr_monitor_info_next(&it))
        monitors.append(QRect(it.data->x, it.data->y, it.data->width, it.data->height));
    // The rectangles were copied out above; the iterator points into the reply and must not be
    // used after this.
    std::free(reply);
    // The lists are compared in order, so the left monitor has to be reported first and the second
    // has to begin at x = 1920, where the first ends.
    EXPECT_EQ(monitors, (QList<QRect>{{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}}));
}

class DesktopCapture : public ::testing::TestWithParam<Compositor> {};

// Gives the suffix for test names. The switch has no default, so a compiler that warns about
// unhandled enumerators points here when a compositor is added.
std::string compositorName(Compositor compositor)
{
    switch (compositor) {
    case Compositor::xcompmgr:
        return "xcompmgr";
    case Compositor::xcompmgrShadows:
        return "xcompmgrShadows";
    case Compositor::picom:
        return "picom";
    case Compositor::none:
        break;
    }
    return "none";
}

// A capture is what the screen shows, with a compositor drawing it as well as without one.
TEST_P(DesktopCapture, readsWhatTheServerShowsAndSavesIt)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start({.compositor = GetParam(), .trayHost = false}));
    XConnection& x = desktop.x();
    constexpr uint32_t colour = 0xff3366;
    // xcb reads the values in ascending order of their mask bits, not in the order the mask is
    // written: the back pixel first, then override-redirect.
    const uint32_t values[] = {colour, 1};
    const xcb_window_t window = xcb_generate_id(x.get());
    // The window covers x 100 to 399 and y 100 to 299, and the points checked below depend on it.
    // Override-redirect keeps a window manager from moving or framing it, so these numbers hold on
    // the screen.
    xcb_create_window(x.get(), XCB_COPY_FROM_PARENT, window, x.root(), 100, 100, 300, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(x.get(), window);
    x.sync();

    QImage capture;
    // Mapping is not yet painting: the server, and a compositor after it, may draw the window
    // later. The last capture stays in the outer variable, and the checks below use that one
    // picture.
    EXPECT_TRUE(waitUntil([&] {
        capture = desktop.capture();
        // The mask drops the alpha byte, which would otherwise make equal colours differ.
        return (capture.pixel(250, 200) & 0xffffff) == colour;
    })) << std::hex
        << capture.pixel(250, 200);
    EXPECT_EQ(capture.size(), QSize(1920, 1080));
    // x = 50 lies left of the window and y = 600 below it, so a capture filled with one colour
    // would fail here.
    EXPECT_NE(capture.pixel(50, 600) & 0xffffff, colour);
    // This square runs from 90 to 109 both ways and holds the window's corner at (100, 100), so it
    // has an edge in it; the next one lies wholly inside the window and is flat.
    EXPECT_TRUE(showsDetail(capture, QRect(90, 90, 20, 20)));
    EXPECT_FALSE(showsDetail(capture, QRect(120, 120, 100, 100)));
    // Pixels of a partial capture count from its own corner: (5, 5) here is (205, 155) on the
    // screen, inside the window.
    EXPECT_EQ(desktop.capture(QRect(200, 150, 10, 10)).pixel(5, 5) & 0xffffff, colour);

    const QString saved = desktop.folder() + "/docs/screen.png";
    // QImage::save does not create folders, so the path must exist first.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(saved).path()));
    ASSERT_TRUE(capture.save(saved));
    // PNG is lossless, so the colour must come back exactly.
    EXPECT_EQ(QImage(saved).pixel(250, 200) & 0xffffff, colour);
}

INSTANTIATE_TEST_SUITE_P(PrivateDesktop, DesktopCapture,
                         ::testing::Values(Compositor::none, Compositor::xcompmgr,
                                           Compositor::picom),
                         [](const auto& info) { return compositorName(info.param); });

// The parameter is true for a desktop run by openbox and false for one with no window manager.
class ActiveWindow : public ::testing::TestWithParam<bool> {};

// A window of another application comes to the front as when a person clicks it: through the
// window manager when one runs, by the root window's properties when none does.
TEST_P(ActiveWindow, windowsOfOtherApplicationsBecomeActiveInTurn)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(
        desktop.start({.windowManager = GetParam() ? WindowManager::openbox : WindowManager::none,
                       .trayHost = false}));
    // The windows are shown in the name of the test's own process, so no xterm or gedit has to be
    // installed.
    const qint32 pid = qint32(getpid());
    const quint32 terminal = desktop.showApplicationWindow(pid, "xterm", "XTerm", "~/notes");
    ASSERT_NE(terminal, 0U);
    // Read without a wait: showApplicationWindow has to return after the window has become active,
    // not before.
    EXPECT_EQ(desktop.activeWindow(), terminal);
    const quint32 editor = desktop.showApplicationWindow(pid, "gedit", "Gedit", "todo.txt");
    ASSERT_NE(editor, 0U);
    // The terminal is still open at this point, so this shows that the newer window took its place
    // in front.
    EXPECT_EQ(desktop.activeWindow(), editor);
    EXPECT_EQ(desktop.x().windowClass(editor), "Gedit");
    EXPECT_EQ(desktop.x().title(editor), "todo.txt");
}

INSTANTIATE_TEST_SUITE_P(PrivateDesktop, ActiveWindow, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "openbox" : "noWindowManager");
});

// Fields of a real Qt application found by name, typed into with the keyboard and read back.
TEST(PrivateDesktop, typesIntoAFieldOfARealApplicationAndReadsItBack)
{
    PrivateDesktop desktop;
    // Accessibility is left at its default, on, because the fields are found and read through it.
    ASSERT_TRUE(desktop.start({.trayHost = false, .notifications = false}));
    ServiceProcess& probe = desktop.launch("probe", PINWELL_PROBE_APP);
    const auto application = desktop.accessibility().waitForApplication(probe.pid());
    ASSERT_TRUE(application);
    const auto window = application->waitForWindow("Accessible Probe");
    ASSERT_TRUE(window);
    const auto field = window->waitFor("text", "Other field");
    ASSERT_TRUE(field) << "no field named 'Other field'";
    ASSERT_TRUE(field->grabFocus());
    // Keys go to whatever has the focus, and grabbing it takes effect in the other process later.
    // Typing before this would lose the first letters.
    ASSERT_TRUE(waitUntil([&] { return field->has(AtspiState::focused); }));

    ASSERT_TRUE(desktop.input().type("Hello, World! 42"));
    EXPECT_TRUE(waitUntil([&] { return field->text() == "Hello, World! 42"; })) << field->text();
    // Selecting all makes the next key replace the text. Had the chord done nothing, the field
    // would read "Hello, World! 42x" and the check for "x" would fail.
    ASSERT_TRUE(desktop.input().pressChord("Ctrl+A"));
    ASSERT_TRUE(desktop.input().type("x"));
    EXPECT_TRUE(waitUntil([&] { return field->text() == "x"; })) << field->text();
    // A chord with an unknown key name must be refused.
    EXPECT_FALSE(desktop.input().pressChord("Ctrl+Nonsense"));

    const auto address = window->find("text", "Address");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->text(), "example.org/probe");
    // Set through accessibility instead of the keyboard, with letters outside ASCII to show that
    // the text survives the way there and back.
    EXPECT_TRUE(address->setText(QStringLiteral("straße → café")));
    EXPECT_EQ(address->text(), QStringLiteral("straße → café"));
}

// Chromium on a page of a local server, in front, its page reachable through accessibility.
TEST(PrivateDesktop, chromiumShowsALocalPage)
{
    if (!pinwell::test::ChromiumBrowser::isInstalled())
        GTEST_SKIP() << "chromium is not installed";
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start({.trayHost = false, .notifications = false}));
    pinwell::test::PageServer page(QStringLiteral("Probe Page"));
    ServiceProcess& chromium = desktop.startChromium(page.address());
    // A browser's cold start can take long, hence 60 s here and for its window; on failure the log
    // of Chromium is shown.
    const auto browser = desktop.accessibility().waitForApplication(chromium.pid(), 60s);
    ASSERT_TRUE(browser) << chromium.logTail();
    EXPECT_TRUE(browser->waitForWindow("Probe Page - Chromium", 60s));
    // The window was found in the accessibility tree, which does not say that it is in front. This
    // asks the X side for the active window's title.
    EXPECT_TRUE(waitUntil(
        [&] { return desktop.x().title(desktop.activeWindow()) == "Probe Page - Chromium"; }));
}

TEST(PrivateDesktop, notificationsShownAreCountedAndReadBack)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start(
        {.windowManager = WindowManager::none, .trayHost = false, .accessibility = false}));
    QDBusMessage notify = QDBusMessage::createMethodCall("org.freedesktop.Notifications",
                                                         "/org/freedesktop/Notifications",
                                                         "org.freedesktop.Notifications", "Notify");
    // The D-Bus signature comes from the C++ types, so they are spelled out: uint 0 replaces no
    // earlier notification, and the int32 -1 leaves the time on screen to the server.
    notify << QStringLiteral("Probe") << uint(0) << QString() << QStringLiteral("Buy milk")
           << QStringLiteral("at the shop") << QStringList() << QVariantMap() << qint32(-1);
    ASSERT_EQ(desktop.sessionBus().call(notify, QDBus::Block, 2000).type(),
              QDBusMessage::ReplyMessage);

    DunstNotifications notifications = desktop.notifications();
    // The count is taken before shownSoFar() because the test expects that call to leave nothing
    // on screen: 1 before it, 0 after it.
    EXPECT_TRUE(waitUntil([&] { return notifications.displayedCount() == 1; }));
    const QList<ShownNotification> shown = notifications.shownSoFar();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().appName, "Probe");
    EXPECT_EQ(shown.first().summary, "Buy milk");
    EXPECT_EQ(shown.first().body, "at the shop");
    EXPECT_EQ(notifications.displayedCount(), 0);
}

// ---- Nothing outlives the test ----

namespace {

// Set in a child's environment, this turns the test below into the child's part; its value is the
// way to end.
const char* childRole = "PINWELL_E2E_CHILD_ROLE";
const char* childReport = "PINWELL_E2E_CHILD_REPORT";

// Takes one snapshot of who is whose parent from /proc, then walks it breadth first. The ancestor
// itself is not in the result.
QList<qint64> descendantsOf(qint64 ancestor)
{
    QHash<qint64, qint64> parents;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool isProcess = false;
        const qint64 pid = entry.toLongLong(&isProcess);
        QFile stat("/proc/" + entry + "/stat");
        // Other entries of /proc are not processes, and a process may end between the listing and
        // the opening; both are passed over.
        if (!isProcess || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The second field of stat is the command in parentheses, which may itself hold spaces and
        // parentheses, so the split begins after the last one. From "42 (a (b) c) S 7 42" remains
        // "S 7 42": state first, parent 7 second.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        parents.insert(pid, fields.value(1).toLongLong());
    }
    QList<qint64> found;
    QList<qint64> queue{ancestor};
    while (!queue.isEmpty()) {
        const qint64 parent = queue.takeFirst();
        for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
            if (it.value() == parent) {
                found.append(it.key());
                queue.append(it.key());
            }
        }
    }
    return found;
}

// A process that has not ended; a zombie that nobody reaps has.
bool isAlive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The state letter follows the last parenthesis and a space; Z marks a zombie.
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

// Used for failure messages. The arguments in cmdline are separated by null bytes, which become
// spaces.
QString commandOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return file.open(QIODevice::ReadOnly)
               ? QString::fromLocal8Bit(file.readAll().replace('\0', ' '))
               : QString();
}

// The child's part: a full desktop with the program on it, reported, then left the way the role
// says.
void runAsChild(const QByteArray& role)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start());
    ServiceProcess& pinwell = desktop.launchPinwell();
    // The tray icon shows that the program is really up; listing processes earlier could miss some
    // that start late.
    ASSERT_TRUE(waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); }));
    // The parent reads this by position: folder, display, then one process id a line.
    QStringList report{desktop.folder(), desktop.display()};
    for (qint64 pid : descendantsOf(getpid()))
        report.append(QString::number(pid));
    QFile out(qEnvironmentVariable(childReport));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(report.join('\n').toUtf8());
    // Closed by hand because an abort or SIGKILL runs no destructors, and buffered lines would be
    // lost with the process.
    out.close();
    // Neither abort nor SIGKILL unwinds the stack, so ~PrivateDesktop does not run for these two
    // roles and the cleanup cannot rest on it. The failure role returns normally and does run it.
    if (role == "crash")
        std::abort();
    if (role == "killed")
        ::raise(SIGKILL);
    FAIL() << "a failing assertion leaves the test here";
}

} // namespace

TEST(PrivateDesktop, nothingItStartedOutlivesTheTestWhicheverWayTheTestEnds)
{
    // This has to come first: a child that went on to the loop would start children of its own
    // without end.
    if (qEnvironmentVariableIsSet(childRole))
        return runAsChild(qgetenv(childRole));
    for (const char* role : {"failure", "crash", "killed"}) {
        SCOPED_TRACE(role);
        QTemporaryDir scratch;
        const QString reportFile = scratch.path() + "/report";
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(childRole, role);
        environment.insert(childReport, reportFile);
        // The child fails on purpose: what it keeps of its desktop is no failure to look at.
        environment.insert("PINWELL_JOURNEY_FAILURES", scratch.path() + "/kept");
        child.setProcessEnvironment(environment);
        child.setStandardOutputFile(scratch.path() + "/output");
        child.setProcessChannelMode(QProcess::MergedChannels);
        // The filter is built from the running test's own name, so the child runs this one test
        // and a renaming cannot break it.
        child.start(
            QCoreApplication::applicationFilePath(),
            {"--gtest_filter=" +
             QString::fromLatin1(
                 ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
             "." + ::testing::UnitTest::GetInstance()->current_test_info()->name()});
        // A whole desktop comes up and goes in the child, which also keeps what its failing test
        // saw (a capture, each process's state, the logs): as long as the machine's load asks. The
        // bound is only for a child that never ends.
        const bool ended = waitUntil([&] { return child.waitForFinished(50); }, 120s);
        // Killed before the assertion below returns from the test, so that a hanging child is not
        // left running.
        if (!ended)
            child.kill();
        ASSERT_TRUE(ended) << "the child still runs";
        EXPECT_NE(child.exitCode(), 0) << "the child's test did not end as a failure";

        QFile report(reportFile);
        // Without a report the child failed before its desktop was complete, and its own output
        // tells why.
        ASSERT_TRUE(report.open(QIODevice::ReadOnly))
            << QFile(scratch.path() + "/output").readAll().toStdString();
        const QStringList lines = QString::fromUtf8(report.readAll()).split('\n');
        // Folder, display and at least six processes; fewer would mean the check below proves
        // little.
        ASSERT_GE(lines.size(), 8) << "too few processes: " << lines.join(' ').toStdString();
        const QString folder = lines.at(0);
        // The display name loses its colon: ":99" gives "/tmp/.X99-lock", the file an X server
        // holds while it runs.
        const QString lockFile = "/tmp/.X" + lines.at(1).mid(1) + "-lock";
        QList<qint64> processes;
        for (const QString& line : lines.mid(2))
            processes.append(line.toLongLong());

        const auto anyLeft = [&] {
            QStringList left;
            for (qint64 pid : processes) {
                if (isAlive(pid))
                    left.append(commandOf(pid));
            }
            return left;
        };
        // Processes, folder and lock may go a little after the child does, so all three are polled
        // until they are gone together. The message looks again, and names what is left by then.
        EXPECT_TRUE(waitUntil([&] {
            return anyLeft().isEmpty() && !QFileInfo::exists(folder) &&
                   !QFileInfo::exists(lockFile);
        })) << "still running: "
            << anyLeft().join(", ").toStdString() << "; folder left: " << QFileInfo::exists(folder)
            << "; display lock left: " << QFileInfo::exists(lockFile);
    }
}
