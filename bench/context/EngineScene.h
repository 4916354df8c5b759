/*
 * Puts two plain X11 windows on the display, each owned by an idle process, and runs a context
 * engine that takes them for a file manager and a browser. The constructor builds and starts
 * everything. A caller checks isReady(), then brings one window to the front with
 * showFileManager() or showBrowser(), which return once the engine has noticed the change. From
 * then on the engine polls by the clock it was given, and each observation it publishes raises a
 * counter that callers read before and after a run.
 */
#pragma once

#include "Pinwell/context/ContextEngine.h"
#include "Pinwell/context/FileManagerFolderReader.h"
#include "Pinwell/context/MemoryContextPreferences.h"
#include "Platform/fake/FakeAccessibility.h"
#include "Platform/linux/LinuxFileBookmarks.h"
#include "Platform/linux/X11Workspace.h"
#include "support/desktop/X11Desktop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

// The context engine on the X display, as the program builds it, with a file manager showing a
// folder (polled every second) and a Chromium window (polled every 0.75 s). Accessibility is
// off, so the work measured is the engine's own: X11 reads, folder checks, keys and publishing.
class EngineScene {
public:
    explicit EngineScene(pinwell::platform::Clock& clock)
    {
        using namespace pinwell;
        using namespace pinwell::platform;
        // Without a display the engine stays null, which is what isReady() reports.
        if (!m_desktop.isConnected())
            return;
        // Each window gets a live process of its own, because activate() tells the two apart by
        // process id alone.
        m_standIn.start(QStringLiteral("sleep"), {QStringLiteral("3600")});
        m_standIn.waitForStarted();
        const qint32 pid = qint32(m_standIn.processId());
        m_browserStandIn.start(QStringLiteral("sleep"), {QStringLiteral("3600")});
        m_browserStandIn.waitForStarted();
        // The folder named in the window title really exists on disk, so the engine's folder
        // checks have something to find.
        QDir().mkpath(m_folder.path() + "/Docs");
        m_files = m_desktop.createWindow(pid, "org.gnome.Nautilus", "Org.gnome.Nautilus",
                                         m_folder.path() + "/Docs - Files", "org.gnome.Nautilus");
        m_browser = m_desktop.createWindow(qint32(m_browserStandIn.processId()), "chromium",
                                           "Chromium", "Start Page - Chromium");
        m_workspace = std::make_unique<X11Workspace>();
        m_accessibility.setTrusted(false);
        m_fileManager = std::make_unique<FileManagerFolderReader>(*m_workspace, m_accessibility,
                                                                  m_fileBookmarks);
        m_engine = std::make_unique<ContextEngine>(
            ContextEngine::Environment{*m_workspace,
                                       m_accessibility,
                                       clock,
                                       *m_defaults,
                                       m_fileBookmarks,
                                       m_preferences,
                                       {}},
            ContextEngine::Readers{m_fileManager.get(), nullptr, nullptr},
            QStringLiteral("org.pinwell.Bench"));
        // Set before start(), so that no observation goes uncounted.
        m_engine->onObservationChanged = [this](const pinwell::ContextObservation&) {
            ++observations;
        };
        m_engine->setDeepBrowserContext(true, false);
        m_engine->start();
    }
    ~EngineScene()
    {
        // The engine goes first, while the processes, the workspace and the folder reader it holds
        // by raw pointer still exist.
        m_engine.reset();
        for (QProcess* process : {&m_standIn, &m_browserStandIn}) {
            process->kill();
            process->waitForFinished();
        }
    }

    bool isReady() const { return m_engine != nullptr; }
    bool showFileManager() { return activate(m_files, m_standIn.processId()); }
    bool showBrowser() { return activate(m_browser, m_browserStandIn.processId()); }
    pinwell::ContextEngine& engine() { return *m_engine; }

    // Counts from construction on, activations included, so a measurement takes the difference
    // between two values.
    int observations = 0;

private:
    // Needs a non-null engine, so callers test isReady() first. Events are processed in slices of
    // up to 50 ms, since the engine learns of the new window through the event loop; after 10
    // seconds without a match the result is false.
    bool activate(xcb_window_t window, qint64 pid)
    {
        m_desktop.setActiveWindow(window);
        QDeadlineTimer deadline(std::chrono::seconds(10));
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            const auto active = m_engine->activeApplication();
            if (active && active->processIdentifier == pid)
                return true;
        }
        return false;
    }

    X11Desktop m_desktop;
    QTemporaryDir m_folder;
    QProcess m_standIn;
    QProcess m_browserStandIn;
    xcb_window_t m_files = 0;
    xcb_window_t m_browser = 0;
    std::unique_ptr<pinwell::platform::X11Workspace> m_workspace;
    pinwell::platform::FakeAccessibility m_accessibility;
    std::unique_ptr<pinwell::platform::UserDefaults> m_defaults =
        pinwell::platform::UserDefaults::inMemory();
    pinwell::platform::LinuxFileBookmarks m_fileBookmarks;
    pinwell::MemoryContextPreferences m_preferences;
    std::unique_ptr<pinwell::FileManagerFolderReader> m_fileManager;
    std::unique_ptr<pinwell::ContextEngine> m_engine;
};
