#include "Platform/linux/X11Workspace.h"
#include "support/TestSupport.h"
#include "support/desktop/X11Desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinwell::platform;
using pinwell::test::spinUntil;

namespace {

constexpr auto workspacePatience = std::chrono::seconds(20);

// A process that stands in for an application: its windows name its process identifier.
class StandInProcess {
public:
    StandInProcess()
    {
        m_process.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        // QProcess::processId() gives 0 while no program runs, so the constructor waits; pid() can
        // then be handed to a window at once.
        m_process.waitForStarted();
    }
    ~StandInProcess()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    qint32 pid() const { return qint32(m_process.processId()); }
    // Waits after the kill so that the process is already reaped when this returns. The destructor
    // may then run on the ended process without effect.
    void end()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

void writeFile(const QString& path, const QByteArray& text)
{
    // QFile::open creates no directories, so the parent folder has to exist first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
}

} // namespace

// Holds the display, the desktop entries and the log for one test. The order is makeWorkspace()
// first, then observe(), which asks the workspace for its observer.
class X11WorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desktop.isConnected()) << "needs the harness's X display";
        // Root window state could otherwise carry over from an earlier test. Starting on desktop 0
        // also makes a later switch to desktop 1 a real change.
        desktop.resetRoot();
        desktop.setCurrentDesktop(0);
        applications = folder.path() + "/applications";
        // The two entries differ on purpose: this one names a window class, while the next can be
        // matched only by its file name. Neither file name is necessarily the reported
        // applicationId: "chromium" is expected as "org.chromium.Chromium".
        writeFile(applications + "/chromium.desktop",
                  "[Desktop Entry]\nType=Application\nName=Chromium Web Browser\n"
                  "Exec=/usr/bin/chromium %U\nStartupWMClass=chromium\n");
        writeFile(applications + "/org.gnome.Nautilus.desktop",
                  "[Desktop Entry]\nType=Application\nName=Files\nExec=nautilus\n");
    }

    // Connects to the signals only once the workspace is built, so the log holds nothing emitted
    // during construction. The second and third options are the identifier and name the tests
    // expect for this process's own windows.
    void makeWorkspace()
    {
        workspace = std::make_unique<X11Workspace>(
            X11Workspace::Options{{},
                                  QStringLiteral("org.pinwell.Tests"),
                                  QStringLiteral("Pinwell Tests"),
                                  {applications}});
        ASSERT_TRUE(workspace->isAvailable());
        // An application without an identifier is logged as "?", so its entry still counts. The
        // lambda captures nothing and is copied into each connection, which outlives this
        // function.
        const auto name = [](const RunningApplication& a) {
            return a.applicationId.value_or(QStringLiteral("?"));
        };
        QObject::connect(
            workspace.get(), &Workspace::applicationActivated,
            [this, name](const RunningApplication& a) { log << "activated " + name(a); });
        QObject::connect(
            workspace.get(), &Workspace::applicationDeactivated,
            [this, name](const RunningApplication& a) { log << "deactivated " + name(a); });
        QObject::connect(
            workspace.get(), &Workspace::applicationTerminated,
            [this, name](const RunningApplication& a) { log << "terminated " + name(a); });
        QObject::connect(workspace.get(), &Workspace::activeSpaceChanged,
                         [this] { log << "space"; });
    }

    void observe(qint32 pid)
    {
        observer = workspace->makeWindowObserver(pid);
        // Any notification other than titleChanged is logged as "focus of". A window missing from
        // windowNames gives an empty name, so fill that map before changes are reported.
        observer->onNotification = [this](const WindowElement& element, WindowNotification n) {
            const QString subject =
                element.isApplication()
                    ? QStringLiteral("application")
                    : QStringLiteral("window %1").arg(windowNames.value(element.window));
            log << (n == WindowNotification::titleChanged ? "title of " : "focus of ") + subject;
        };
    }

    // Counts entries since the start of the test, not since the last wait. It accepts a longer log
    // too, so an unexpected extra entry shows up only in the comparison of the whole list.
    bool logReaches(qsizetype size)
    {
        return spinUntil([&] { return log.size() >= size; }, workspacePatience);
    }

    X11Desktop desktop;
    QTemporaryDir folder;
    QString applications;
    std::unique_ptr<X11Workspace> workspace;
    // Declared after the workspace and therefore destroyed before it.
    std::unique_ptr<WindowObserver> observer;
    QHash<xcb_window_t, QString> windowNames;
    QStringList log;
};

TEST_F(X11WorkspaceTest, followsTheActiveWindowAndNamesItsApplication)
{
    StandInProcess browserProcess, filesProcess;
    // The profile path in this string must not keep the window from being matched to the chromium
    // entry.
    const xcb_window_t browser = desktop.createWindow(
        browserProcess.pid(), "chromium (/tmp/profile)", "Chromium", "Start Page - Chromium");
    const xcb_window_t files =
        desktop.createWindow(filesProcess.pid(), "org.gnome.Nautilus", "Org.gnome.Nautilus",
                             "Documents", "org.gnome.Nautilus");
    makeWorkspace();
    // Windows exist by now, but none has been made active.
    EXPECT_FALSE(workspace->frontmostApplication());

    desktop.setActiveWindow(browser);
    ASSERT_TRUE(logReaches(1));
    const auto front = workspace->frontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->processIdentifier, browserProcess.pid());
    EXPECT_EQ(front->applicationId, "org.chromium.Chromium");
    EXPECT_EQ(front->localizedName, "Chromium Web Browser");
    EXPECT_EQ(front->desktopFileId, "chromium");
    ASSERT_TRUE(front->launchDate);
    // secsTo() is signed, so qAbs allows a launch time up to two minutes off in either direction.
    EXPECT_LT(qAbs(front->launchDate->secsTo(QDateTime::currentDateTimeUtc())), 120);
    EXPECT_EQ(workspace->focusedWindowTitle(browserProcess.pid()), "Start Page - Chromium");

    desktop.setActiveWindow(files);
    // The first activation plus a deactivation and an activation make three, with the application
    // that leaves reported first.
    ASSERT_TRUE(logReaches(3));
    EXPECT_EQ(log,
              (QStringList{"activated org.chromium.Chromium", "deactivated org.chromium.Chromium",
                           "activated org.freedesktop.FileManager1"}));
    EXPECT_EQ(workspace->frontmostApplication()->localizedName, "Files");
    EXPECT_EQ(workspace->focusedWindowTitle(filesProcess.pid()), "Documents");
    EXPECT_EQ(workspace->focusedWindowTitle(browserProcess.pid()), "Start Page - Chromium")
        << "an application in the background keeps its last active window";

    // With no active window there is a deactivation and no activation to follow it, hence one more
    // entry.
    desktop.setActiveWindow(XCB_WINDOW_NONE);
    ASSERT_TRUE(logReaches(4));
    EXPECT_EQ(log.last(), "deactivated org.freedesktop.FileManager1");
    EXPECT_FALSE(workspace->frontmostApplication());
}

TEST_F(X11WorkspaceTest, reportsTitleChangesAndWindowSwitchesInOrder)
{
    StandInProcess browserProcess;
    const qint32 pid = browserProcess.pid();
    const xcb_window_t first = desktop.createWindow(pid, "chromium", "Chromium", "One - Chromium");
    const xcb_window_t second = desktop.createWindow(pid, "chromium", "Chromium", "Two - Chromium");
    windowNames = {{first, "one"}, {second, "two"}};
    makeWorkspace();
    desktop.setActiveWindow(first);
    ASSERT_TRUE(logReaches(1));

    observe(pid);
    EXPECT_EQ(observer->focusedWindow(), (WindowElement{pid, first}));
    const WindowElement application = observer->applicationElement();
    EXPECT_EQ(observer->addNotification(application, WindowNotification::focusedWindowChanged),
              WindowRegistration::added);
    EXPECT_EQ(observer->addNotification({pid, first}, WindowNotification::titleChanged),
              WindowRegistration::added);
    // This identifier belongs to neither window made above, so the registration must be refused.
    EXPECT_EQ(observer->addNotification({pid, 0x7fffff}, WindowNotification::titleChanged),
              WindowRegistration::failed);

    desktop.setTitle(first, "One, edited - Chromium");
    desktop.setActiveWindow(second); // another window of the same application
    // One activation, one title change and one focus change. Both windows belong to the same
    // process, so the switch adds no activation or deactivation.
    ASSERT_TRUE(logReaches(3));
    EXPECT_EQ(observer->focusedWindow(), (WindowElement{pid, second}));
    EXPECT_EQ(workspace->focusedWindowTitle(pid), "Two - Chromium");

    // A title registration on the application follows whichever window has focus. The second
    // window has no registration of its own, so its change is logged as the application's; the
    // first, now in the background, still reports through its own. Three entries become five.
    observer->addNotification(application, WindowNotification::titleChanged);
    desktop.setTitle(second, "Two, edited - Chromium");
    desktop.setTitle(first, "One, edited again - Chromium");
    ASSERT_TRUE(logReaches(5));
    EXPECT_EQ(log,
              (QStringList{"activated org.chromium.Chromium", "title of window one",
                           "focus of application", "title of application", "title of window one"}));
    EXPECT_EQ(workspace->focusedWindowTitle(pid), "Two, edited - Chromium");
}

TEST_F(X11WorkspaceTest, reportsSpaceChangesOnlyWhenTheDesktopChanges)
{
    StandInProcess process;
    const xcb_window_t window = desktop.createWindow(process.pid(), "xterm", "XTerm", "shell");
    makeWorkspace();
    // From desktop 0, the steps 1, 1, 2 hold two real changes, so two "space" entries are
    // expected.
    desktop.setCurrentDesktop(1);
    ASSERT_TRUE(logReaches(1));
    desktop.setCurrentDesktop(1);
    desktop.setCurrentDesktop(2);
    desktop.setActiveWindow(window); // a marker: it arrives after the desktop changes
    // Waits for the marker itself, because a count of three could be reached early by a surplus
    // "space" entry.
    ASSERT_TRUE(spinUntil([&] { return log.contains("activated XTerm"); }, workspacePatience));
    EXPECT_EQ(log, (QStringList{"space", "space", "activated XTerm"}));
}

TEST_F(X11WorkspaceTest, listsRunningApplicationsAndRecognisesItsOwnWindows)
{
    StandInProcess browserProcess;
    const xcb_window_t browser =
        desktop.createWindow(browserProcess.pid(), "chromium", "Chromium", "Page - Chromium");
    const xcb_window_t leader =
        desktop.createWindow(browserProcess.pid(), "chromium", "Chromium", "chromium");
    const xcb_window_t own = desktop.createWindow(qint32(QCoreApplication::applicationPid()),
                                                  "pinwell", "Pinwell", "Dashboard");
    // Three windows but two processes: the first two share the browser's identifier. The expected
    // order follows this list.
    desktop.setClientList({browser, leader, own});
    makeWorkspace();
    const QList<RunningApplication> running = workspace->runningApplications();
    ASSERT_EQ(running.size(), 2) << "one entry per application, however many windows";
    EXPECT_EQ(running.at(0).applicationId, "org.chromium.Chromium");
    EXPECT_EQ(running.at(1).applicationId, "org.pinwell.Tests");
    EXPECT_EQ(running.at(1).localizedName, "Pinwell Tests");
    EXPECT_EQ(workspace->runningApplication(browserProcess.pid())->localizedName,
              "Chromium Web Browser");

    desktop.setActiveWindow(own);
    ASSERT_TRUE(logReaches(1));
    EXPECT_EQ(log, (QStringList{"activated org.pinwell.Tests"}));

    // The browser process is still running here; its application leaves the list because its
    // windows do.
    desktop.setClientList({own});
    desktop.setActiveWindow(XCB_WINDOW_NONE);
    ASSERT_TRUE(logReaches(2));
    EXPECT_EQ(workspace->runningApplications().size(), 1);
}

TEST_F(X11WorkspaceTest, reportsTheEndOfAnApplicationsProcess)
{
    StandInProcess browserProcess;
    const xcb_window_t browser =
        desktop.createWindow(browserProcess.pid(), "chromium", "Chromium", "Page - Chromium");
    desktop.setClientList({browser});
    makeWorkspace();
    // Only the process ends: its window stays in the client list. It was never active, so no
    // deactivation is logged beside the termination.
    browserProcess.end();
    ASSERT_TRUE(logReaches(1));
    EXPECT_EQ(log, (QStringList{"terminated org.chromium.Chromium"}));
}

TEST_F(X11WorkspaceTest, startsWithTheApplicationAlreadyInFrontWithoutAnnouncingIt)
{
    StandInProcess process;
    const xcb_window_t window = desktop.createWindow(process.pid(), "xterm", "XTerm", "shell");
    // Made active before the workspace exists, unlike in the other tests.
    desktop.setActiveWindow(window);
    makeWorkspace();
    ASSERT_TRUE(workspace->frontmostApplication());
    EXPECT_EQ(workspace->frontmostApplication()->applicationId, "XTerm");
    EXPECT_EQ(workspace->frontmostApplication()->localizedName, "XTerm");
    desktop.setTitle(window, "shell 2");
    // No observer is registered yet, so the title is polled instead of the log. The wait also
    // gives a late activation time to show up before the log is checked.
    ASSERT_TRUE(spinUntil([&] { return workspace->focusedWindowTitle(process.pid()) == "shell 2"; },
                          workspacePatience));
    EXPECT_TRUE(log.isEmpty()) << "the application in front at start is not announced";
    observe(process.pid());
    observer->addNotification(observer->applicationElement(), WindowNotification::titleChanged);
    desktop.setTitle(window, "shell 3");
    ASSERT_TRUE(logReaches(1));
    EXPECT_EQ(log, (QStringList{"title of application"}));
}
