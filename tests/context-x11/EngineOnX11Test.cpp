#include "Pinwell/context/ContextEngine.h"
#include "Pinwell/context/FileManagerFolderReader.h"
#include "Pinwell/context/MemoryContextPreferences.h"
#include "Platform/fake/FakeAccessibility.h"
#include "Platform/fake/FakeClock.h"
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

constexpr auto patience = std::chrono::seconds(20);
const QString ownIdentifier = QStringLiteral("org.pinwell.Tests");

// A process that stands in for an application: its windows name its process identifier.
class StandInProcess {
public:
    StandInProcess()
    {
        m_process.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        m_process.waitForStarted();
    }
    ~StandInProcess()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    qint32 pid() const { return qint32(m_process.processId()); }

private:
    QProcess m_process;
};

void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
}

// One observation, as the tests compare them.
QString describe(const ContextObservation& o)
{
    const auto& c = o.context;
    QStringList parts{c.applicationBundleIdentifier.value_or("-"),
                      o.reliability == Reliability::reliable          ? "reliable"
                      : o.reliability == Reliability::applicationOnly ? "applicationOnly"
                                                                      : "unavailable"};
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

class EngineOnX11Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desktop.isConnected()) << "needs the harness's X display";
        desktop.resetRoot();
        desktop.setCurrentDesktop(0);
        QGuiApplication::setDesktopFileName(ownIdentifier);
        applications = folder.path() + "/applications";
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
            {}, ownIdentifier, QStringLiteral("Pinwell Tests"), {applications}});
        ASSERT_TRUE(workspace->isAvailable());
        folderReader =
            std::make_unique<FileManagerFolderReader>(*workspace, ax, FileBookmarks::system());
        engine = std::make_unique<ContextEngine>(
            ContextEngine::Environment{*workspace, ax, clock, *defaults, preferences, {}},
            ContextEngine::Readers{folderReader.get(), nullptr, nullptr}, ownIdentifier);
        engine->onObservationChanged = [this](const ContextObservation& o) { log << describe(o); };
    }
    void TearDown() override { QGuiApplication::setDesktopFileName(QString()); }

    bool logReaches(qsizetype size)
    {
        return spinUntil([&] { return log.size() >= size; }, patience);
    }
    // Waits until the engine has scheduled a read (a window notification reached it).
    bool readScheduled()
    {
        return spinUntil([&] { return clock.activeTimerCount() > 0; }, patience);
    }
    void advance(std::chrono::milliseconds by)
    {
        clock.advance(by);
        QCoreApplication::processEvents();
    }

    X11Desktop desktop;
    QTemporaryDir folder;
    QString applications;
    QString documents;
    std::unique_ptr<X11Workspace> workspace;
    FakeAccessibility ax; // trusted, with no trees: titles and folders come from X11
    FakeClock clock;
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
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
    ASSERT_TRUE(readScheduled());
    advance(89ms);
    EXPECT_EQ(log.size(), 2);
    advance(1ms);
    ASSERT_TRUE(logReaches(3));

    desktop.setActiveWindow(browser);
    ASSERT_TRUE(logReaches(4));
    advance(150ms); // the browser stand-in shows no accessibility tree
    ASSERT_TRUE(logReaches(5));

    desktop.setActiveWindow(files);
    ASSERT_TRUE(logReaches(6));
    advance(0ms);
    ASSERT_TRUE(logReaches(7));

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
    ASSERT_TRUE(spinUntil(
        [&] { return workspace->focusedWindowTitle(filesProcess.pid())->contains("Notes"); },
        patience));
    advance(1000ms);
    ASSERT_TRUE(logReaches(8));
    EXPECT_TRUE(log.last().endsWith("/Notes/")) << log.last().toStdString();
}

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
    ASSERT_TRUE(spinUntil([&] { return workspace->frontmostApplication().has_value(); }, patience));
    engine->start();
    ASSERT_TRUE(logReaches(1));
    const PinwellContext place = engine->currentContext();

    desktop.setActiveWindow(own);
    ASSERT_TRUE(logReaches(2));
    EXPECT_EQ(log.last(), "org.pinwell.Tests applicationOnly excluded self");
    EXPECT_EQ(engine->currentContext(), place);

    desktop.setActiveWindow(editor);
    ASSERT_TRUE(logReaches(3));
    desktop.setCurrentDesktop(1);
    ASSERT_TRUE(logReaches(4));
    EXPECT_EQ(log.at(3), "org.gnome.TextEditor reliable title=notes.txt");

    preferences.setIgnoredApplications({"org.gnome.TextEditor"});
    ASSERT_TRUE(logReaches(5));
    EXPECT_EQ(log.last(), "org.gnome.TextEditor applicationOnly excluded");

    engine->stop();
    const auto frontIs = [&](qint32 pid) {
        return spinUntil(
            [&] {
                const auto front = workspace->frontmostApplication();
                return front && front->processIdentifier == pid;
            },
            patience);
    };
    desktop.setActiveWindow(own);
    ASSERT_TRUE(frontIs(qint32(QCoreApplication::applicationPid())));
    desktop.setActiveWindow(editor);
    ASSERT_TRUE(frontIs(editorProcess.pid()));
    QCoreApplication::processEvents();
    EXPECT_EQ(log.size(), 5) << "a stopped engine publishes nothing";
}
