/*
 * Drives the context engine with windows that the test itself creates on a real X display, while
 * accessibility and the clock are fakes. A change to a window reaches the X11 workspace as an
 * event, the engine hears of it and publishes an observation, and the fixture appends that to
 * `log` as one line of text for comparison. Two kinds of time are at work: X events arrive in real
 * time while the event loop spins, but the engine's delays pass only when a test advances the fake
 * clock. So a test first waits until a change has arrived and only then moves the clock; otherwise
 * the delay would start after the step meant to cover it.
 */
#include "Pinwell/context/ContextEngine.h"
#include "Pinwell/context/FileManagerFolderReader.h"
#include "Pinwell/context/MemoryContextPreferences.h"
#include "Platform/fake/FakeAccessibility.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/linux/LinuxFileBookmarks.h"
#include "Platform/linux/X11Workspace.h"
#include "support/TestSupport.h"
#include "support/desktop/X11Desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::platform;
using namespace std::chrono_literals;
using pinwell::test::spinUntil;
using Reliability = ContextObservation::Reliability;

namespace {

// Real time allowed for X events to arrive; it has no bearing on the engine's delays, which run on
// the fake clock.
constexpr auto patience = std::chrono::seconds(20);
const QString testsIdentifier = QStringLiteral("org.pinwell.Tests");

// A process that stands in for an application: its windows name its process identifier.
class StandInProcess {
public:
    StandInProcess()
    {
        m_process.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        m_process.waitForStarted();
        // Kept in a field because QProcess reports 0 once the process has ended, while the tests
        // still need the number the window carries.
        m_pid = qint32(m_process.processId());
    }
    ~StandInProcess() { end(); }
    qint32 pid() const { return m_pid; }
    // Kills the process, as a crash or `kill -9` would.
    void end()
    {
        m_process.kill();
        // Waiting also reaps the child, so the identifier no longer belongs to any process, not
        // even a zombie, when this returns.
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
    qint32 m_pid = 0;
};

void writeFile(const QString& path, const QByteArray& text)
{
    // QFile does not create missing folders. The text is flushed and the file closed when `file`
    // goes out of scope, so the entry is complete once this returns.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
}

// One observation, as the tests compare them.
QString describe(const ContextObservation& o)
{
    const auto& c = o.context;
    // An observation without an application starts with "-", so nothing in front reads "-
    // unavailable".
    QStringList parts{c.applicationId.value_or("-"),
                      o.reliability == Reliability::reliable          ? "reliable"
                      : o.reliability == Reliability::applicationOnly ? "applicationOnly"
                                                                      : "unavailable"};
    // The optional parts appear only when set and in a fixed order, so comparing the whole line
    // also proves that a title, address or folder is absent.
    if (c.windowTitle)
        parts << "title=" + *c.windowTitle;
    if (c.urlString)
        parts << "url=" + *c.urlString;
    if (c.fileManagerFolder)
        parts << "folder=" + c.fileManagerFolder->normalizedURL;
    if (o.isExcluded)
        parts << "excluded";
    if (o.isSelfInteraction)
        parts << "self";
    return parts.join(' ');
}

} // namespace

// The engine is declared after the workspace, clock, preferences and folder reader it is built
// from, so it is destroyed before them. A test calls `start()` itself, after arranging the windows
// it wants present at that moment.
class EngineOnX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desktop.isConnected()) << "needs the harness's X display";
        desktop.resetRoot();
        // Tests below leave the display on another desktop, so each one starts again from the
        // first.
        desktop.setCurrentDesktop(0);
        QGuiApplication::setDesktopFileName(testsIdentifier);
        applications = folder.path() + "/applications";
        // This entry carries a StartupWMClass because the browser windows below are created
        // without an application identifier: their window class is what can tie them to it. The
        // other two entries are named after the identifier their windows give.
        writeFile(applications + "/chromium.desktop",
                  "[Desktop Entry]\nType=Application\nName=Chromium Web Browser\n"
                  "Exec=/usr/bin/chromium %U\nStartupWMClass=chromium\n");
        writeFile(applications + "/org.gnome.Nautilus.desktop",
                  "[Desktop Entry]\nType=Application\nName=Files\nExec=nautilus\n");
        writeFile(applications + "/org.gnome.TextEditor.desktop",
                  "[Desktop Entry]\nType=Application\nName=Text Editor\nExec=gnome-text-editor\n");
        documents = folder.path() + "/Docs";
        QDir().mkpath(documents);

        workspace = std::make_unique<X11Workspace>(X11Workspace::Options{
            {}, testsIdentifier, QStringLiteral("Pinwell Tests"), {applications}});
        ASSERT_TRUE(workspace->isAvailable());
        folderReader = std::make_unique<FileManagerFolderReader>(*workspace, ax, fileBookmarks);
        // The reader is passed as a plain pointer and stays owned by the fixture; the other two
        // readers are left out.
        engine = std::make_unique<ContextEngine>(
            ContextEngine::Environment{
                *workspace, ax, clock, *defaults, fileBookmarks, preferences, {}},
            ContextEngine::Readers{folderReader.get(), nullptr, nullptr}, testsIdentifier);
        // Set before any test starts the engine, so the observation published at the start is
        // logged too.
        engine->onObservationChanged = [this](const ContextObservation& o) { log << describe(o); };
    }
    // The desktop file name is shared by the whole process and would otherwise carry over into
    // later tests.
    void TearDown() override { QGuiApplication::setDesktopFileName(QString()); }

    bool logReaches(qsizetype size)
    {
        // More entries than asked for also pass, so tests that must rule out extra ones compare
        // the size or the whole list afterwards.
        return spinUntil([&] { return log.size() >= size; }, patience);
    }
    // Waits until the engine has scheduled a read (a window notification reached it).
    bool readScheduled()
    {
        // Any pending timer satisfies this, so it proves something only where none was pending
        // before the change.
        return spinUntil([&] { return clock.activeTimerCount() > 0; }, patience);
    }
    void advance(std::chrono::milliseconds by)
    {
        clock.advance(by);
        // Runs what the fired timers left queued on the event loop.
        QCoreApplication::processEvents();
    }
    // Lets the X events and the engine's queued handlers of what the test just did arrive.
    void settle()
    {
        // The condition is never true, so this spins for the full 200 ms of real time while the
        // engine's clock stands still.
        spinUntil([] { return false; }, 200ms);
    }
    bool frontIs(std::optional<qint32> pid)
    {
        return spinUntil(
            [&] {
                const auto front = workspace->frontmostApplication();
                // An empty `pid` asks for nothing in front; a given one never matches while
                // nothing is in front.
                return front ? pid == front->processIdentifier : !pid;
            },
            patience);
    }

    X11Desktop desktop;
    QTemporaryDir folder;
    QString applications;
    QString documents;
    std::unique_ptr<X11Workspace> workspace;
    FakeAccessibility ax; // trusted, with no trees: titles and folders come from X11
    FakeClock clock;
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    LinuxFileBookmarks fileBookmarks;
    MemoryContextPreferences preferences;
    std::unique_ptr<FileManagerFolderReader> folderReader;
    std::unique_ptr<ContextEngine> engine;
    QStringList log;
};

TEST_F(EngineOnX11Test, publishesActivationsTitlesAndFoldersInOrder)
{
    StandInProcess editorProcess, browserProcess, filesProcess;
    const xcb_window_t editor =
        desktop.createWindow(editorProcess.pid(), "gnome-text-editor", "Gnome-text-editor",
                             "notes.txt", "org.gnome.TextEditor");
    const xcb_window_t browser =
        desktop.createWindow(browserProcess.pid(), "chromium", "Chromium", "Start Page - Chromium");
    const xcb_window_t files =
        desktop.createWindow(filesProcess.pid(), "org.gnome.Nautilus", "Org.gnome.Nautilus",
                             documents + " - Files", "org.gnome.Nautilus");
    engine->setDeepBrowserContext(true, false);
    engine->start();
    ASSERT_TRUE(logReaches(1));

    desktop.setActiveWindow(editor);
    ASSERT_TRUE(logReaches(2));
    desktop.setTitle(editor, "todo.txt");
    // The title change must have started its delay before the clock moves, or the 89 ms would not
    // count towards it.
    ASSERT_TRUE(readScheduled());
    // Together these steps pin the delay after a title change: nothing at 89 ms, the read at 90
    // ms.
    advance(89ms);
    EXPECT_EQ(log.size(), 2);
    advance(1ms);
    ASSERT_TRUE(logReaches(3));

    desktop.setActiveWindow(browser);
    ASSERT_TRUE(logReaches(4));
    advance(150ms); // the stand-in shows no accessibility tree: the browser alone, no page
    ASSERT_TRUE(logReaches(5));

    desktop.setActiveWindow(files);
    ASSERT_TRUE(logReaches(6));
    // The folder read has no delay but still waits for the clock to turn, so activation is logged
    // first without a folder and the read follows as its own entry.
    advance(0ms);
    ASSERT_TRUE(logReaches(7));

    // The temporary folder may lie behind a symbolic link, while the published address names the
    // real path and ends with a slash.
    const QString docsAddress = "file://" + QDir(documents).canonicalPath() + "/";
    EXPECT_EQ(log, (QStringList{
                       "- unavailable",
                       "org.gnome.TextEditor reliable title=notes.txt",
                       "org.gnome.TextEditor reliable title=todo.txt",
                       "org.chromium.Chromium applicationOnly",
                       "org.chromium.Chromium applicationOnly",
                       "org.freedesktop.FileManager1 applicationOnly",
                       "org.freedesktop.FileManager1 reliable title=Docs folder=" + docsAddress,
                   }));
    EXPECT_EQ(engine->currentContext().fileManagerFolder->normalizedURL, docsAddress);

    // The folder changes under the loop's next read.
    QDir().mkpath(folder.path() + "/Notes");
    desktop.setTitle(files, folder.path() + "/Notes - Files");
    // The next read takes the title the workspace holds, so the new one must have arrived there
    // first.
    ASSERT_TRUE(spinUntil(
        [&] { return workspace->focusedWindowTitle(filesProcess.pid())->contains("Notes"); },
        patience));
    advance(1000ms);
    ASSERT_TRUE(logReaches(8));
    EXPECT_TRUE(log.last().endsWith("/Notes/")) << log.last().toStdString();
}

// The clock never moves in this test: every entry is published by the event itself, not by a
// delayed read.
TEST_F(EngineOnX11Test, ownWindowsAndWorkspaces)
{
    StandInProcess editorProcess;
    const xcb_window_t editor =
        desktop.createWindow(editorProcess.pid(), "gnome-text-editor", "Gnome-text-editor",
                             "notes.txt", "org.gnome.TextEditor");
    const xcb_window_t own = desktop.createWindow(qint32(QCoreApplication::applicationPid()),
                                                  "pinwell", "Pinwell", "Pinwell");
    engine->setDeepBrowserContext(true, false);
    desktop.setActiveWindow(editor);
    // With the editor known to be in front before the start, the first entry is the editor rather
    // than "- unavailable".
    ASSERT_TRUE(spinUntil([&] { return workspace->frontmostApplication().has_value(); }, patience));
    engine->start();
    ASSERT_TRUE(logReaches(1));
    const PinwellContext place = engine->currentContext();

    desktop.setActiveWindow(own);
    ASSERT_TRUE(logReaches(2));
    EXPECT_EQ(log.last(), "org.pinwell.Tests applicationOnly excluded self");
    // Pinwell's own window is reported, but the current place stays that of the editor.
    EXPECT_EQ(engine->currentContext(), place);

    desktop.setActiveWindow(editor);
    ASSERT_TRUE(logReaches(3));
    desktop.setCurrentDesktop(1);
    // Switching desktops publishes the application in front again, although it has not changed.
    ASSERT_TRUE(logReaches(4));
    EXPECT_EQ(log.at(3), "org.gnome.TextEditor reliable title=notes.txt");

    preferences.setIgnoredApplications({"org.gnome.TextEditor"});
    ASSERT_TRUE(logReaches(5));
    // Ignoring the application takes effect at once, and its title is withheld.
    EXPECT_EQ(log.last(), "org.gnome.TextEditor applicationOnly excluded");

    engine->stop();
    desktop.setActiveWindow(own);
    // Waiting on the workspace proves that these changes did arrive, so the silence checked below
    // is the engine's own.
    ASSERT_TRUE(frontIs(qint32(QCoreApplication::applicationPid())));
    desktop.setActiveWindow(editor);
    ASSERT_TRUE(frontIs(editorProcess.pid()));
    QCoreApplication::processEvents();
    EXPECT_EQ(log.size(), 5) << "a stopped engine publishes nothing";
}

TEST_F(EngineOnX11Test, anEndedApplicationOrAClosedWindowIsNeverInFrontAgain)
{
    struct Case {
        const char* what;
        bool killProcess;
        bool destroyWindow;
        bool activeBecomesNone;
    };
    const Case cases[] = {
        {"process killed, its window gone, nothing active", true, true, true},
        {"window destroyed and still named active, as openbox leaves it", false, true, false},
        {"process ended while its window is still named active", true, false, false},
    };
    engine->setDeepBrowserContext(true, false);
    engine->start();
    ASSERT_TRUE(logReaches(1));
    // Raised before each use, so the three cases switch to desktops 1, 2 and 3, each a real change
    // from the one before.
    uint32_t space = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandInProcess browserProcess;
        const xcb_window_t browser = desktop.createWindow(browserProcess.pid(), "chromium",
                                                          "Chromium", "Start Page - Chromium");
        log.clear();
        desktop.setActiveWindow(browser);
        ASSERT_TRUE(frontIs(browserProcess.pid()));
        settle();
        advance(150ms);
        ASSERT_TRUE(logReaches(2)) << "the browser was never read"; // at activation, then read
        log.clear();

        if (c.killProcess)
            browserProcess.end();
        if (c.destroyWindow)
            desktop.destroyWindow(browser);
        if (c.activeBecomesNone)
            desktop.setActiveWindow(XCB_WINDOW_NONE);
        // In the last two cases the display still names the window as active; the workspace must
        // notice by itself that the window or its process is gone.
        ASSERT_TRUE(frontIs(std::nullopt)) << "the ended application is still in front";
        settle();
        // Nothing in front is published only once it has lasted a while on the engine's clock.
        advance(100ms);
        ASSERT_TRUE(logReaches(1));
        EXPECT_EQ(log, QStringList{"- unavailable"});

        // 2250 ms in all, time enough for reads of the browser to show up if they were still being
        // repeated.
        for (int turn = 0; turn < 3; ++turn)
            advance(750ms);
        // A switch of desktops publishes a living application again, so it is a likely moment for
        // the ended one to return.
        desktop.setCurrentDesktop(++space);
        settle();
        advance(150ms);
        EXPECT_EQ(log, QStringList{"- unavailable"}) << "nothing is read or activated again";
        // In the third case the window has outlived its process until here.
        desktop.destroyWindow(browser);
    }
}

TEST_F(EngineOnX11Test, aMomentWithNothingInFrontBetweenTwoWindowsOfOneBrowserIsNoChange)
{
    StandInProcess browserProcess;
    const xcb_window_t first =
        desktop.createWindow(browserProcess.pid(), "chromium", "Chromium", "First Page - Chromium");
    const xcb_window_t second = desktop.createWindow(browserProcess.pid(), "chromium", "Chromium",
                                                     "Second Page - Chromium");
    engine->setDeepBrowserContext(true, false);
    engine->start();
    ASSERT_TRUE(logReaches(1));
    desktop.setActiveWindow(first);
    ASSERT_TRUE(logReaches(2));
    advance(150ms);
    ASSERT_TRUE(logReaches(3)); // the stand-in shows no accessibility tree: the browser alone
    EXPECT_EQ(log.last(), "org.chromium.Chromium applicationOnly");

    // As openbox does between two windows: none is active for a moment (well under 100 ms on
    // the engine's clock).
    desktop.setActiveWindow(XCB_WINDOW_NONE);
    // The gap must be seen before the second window is made active, or the two changes could pass
    // as one.
    ASSERT_TRUE(frontIs(std::nullopt));
    desktop.setActiveWindow(second);
    ASSERT_TRUE(spinUntil(
        [&] {
            return workspace->focusedWindowTitle(browserProcess.pid()) == "Second Page - Chromium";
        },
        patience));
    // The window before is left at once (the browser, nothing of that window), then the one in
    // front is read; nothing in between says that no application is in front.
    settle();
    ASSERT_EQ(log.size(), 4) << log.join(" | ").toStdString();
    EXPECT_EQ(log.last(), "org.chromium.Chromium applicationOnly");
    advance(70ms);
    ASSERT_TRUE(logReaches(5));
    EXPECT_EQ(log.last(), "org.chromium.Chromium applicationOnly");
    // 170 ms have now passed since the gap, more than the 100 ms after which nothing in front
    // would be published, so that announcement was dropped.
    advance(100ms);
    EXPECT_EQ(log.size(), 5);
}

TEST_F(EngineOnX11Test, aFolderTitleIsReadWhereThePathIsReal)
{
    QDir().mkpath(folder.path() + "/My Notes");
    ASSERT_TRUE(QFile::link(documents, folder.path() + "/Link"));
    const QByteArray home = qgetenv("HOME");
    // Makes "~" in a window title stand for the temporary folder; the former value is put back at
    // the end.
    qputenv("HOME", QFile::encodeName(folder.path()));
    const QString base = "file://" + QDir(folder.path()).canonicalPath();

    StandInProcess filesProcess;
    const xcb_window_t files =
        desktop.createWindow(filesProcess.pid(), "org.gnome.Nautilus", "Org.gnome.Nautilus", "Home",
                             "org.gnome.Nautilus");
    engine->setDeepBrowserContext(true, false);
    engine->start();
    desktop.setActiveWindow(files);
    ASSERT_TRUE(logReaches(2));

    struct Case {
        QString title;
        QString published;
    };
    // The part before the NUL is the path of an existing folder, so a path cut short there would
    // wrongly give Docs. The whole title is expected instead, with no folder.
    const QString withNul = documents + QChar(u'\0') + "/etc - Files";
    // An escaped address is decoded for the title but stays escaped in the folder, and a link is
    // published under its own name, not as the Docs it points to.
    const Case cases[] = {
        {"~/Docs - Files", "reliable title=Docs folder=" + base + "/Docs/"},
        {"file://" + folder.path() + "/My%20Notes - Files",
         "reliable title=My Notes folder=" + base + "/My%20Notes/"},
        {folder.path() + "/Link - Files", "reliable title=Link folder=" + base + "/Link/"},
        {withNul, "reliable title=" + withNul},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        desktop.setTitle(files, c.title);
        ASSERT_TRUE(
            spinUntil([&] { return workspace->focusedWindowTitle(filesProcess.pid()) == c.title; },
                      patience));
        settle();
        // Counted after settling, so entries caused by the events themselves are not taken for the
        // delayed read.
        const qsizetype before = log.size();
        advance(90ms);
        ASSERT_TRUE(logReaches(before + 1));
        EXPECT_EQ(log.last(), "org.freedesktop.FileManager1 " + c.published);
        // The loop's next reads publish the same place, never a stale read without it.
        advance(1000ms);
        ASSERT_TRUE(logReaches(before + 2));
        EXPECT_EQ(log.last(), "org.freedesktop.FileManager1 " + c.published);
    }
    qputenv("HOME", home);
}
