#pragma once

#include "Pinwell/context/ContextEngine.h"
#include "Pinwell/context/MemoryContextPreferences.h"
#include "Platform/linux/AtspiAccessibility.h"
#include "Platform/linux/AtspiAccessibilitySwitch.h"
#include "Platform/linux/LinuxFileBookmarks.h"
#include "Platform/linux/X11Workspace.h"
#include "support/desktop/AccessibilityServices.h"
#include "support/desktop/ChromiumBrowser.h"
#include "support/desktop/PageServer.h"
#include "support/desktop/X11Desktop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <unistd.h>

// The context engine as the program builds it, with Debian's Chromium in front showing a page
// from a local server, read through the session's accessibility bus. The browser's CPU is the
// CPU of its whole process tree.
class ChromiumScene {
public:
    explicit ChromiumScene(pinwell::platform::Clock& clock) : m_clock(clock) {}
    ~ChromiumScene() { m_engine.reset(); }

    // Starts the browser and the engine and waits until the engine has read the page.
    bool start()
    {
        using namespace pinwell;
        using namespace pinwell::platform;
        if (!m_desktop.isConnected() || !pinwell::test::ChromiumBrowser::isInstalled() ||
            !m_services.isReady())
            return false;
        m_desktop.resetRoot();
        m_accessibility.requestTrust();
        if (!pinwell::test::spinUntil([this] { return m_accessibility.isTrusted(); },
                                      std::chrono::seconds(5)))
            return false;
        if (!m_browser.start(m_server.address()))
            return false;
        m_workspace = std::make_unique<X11Workspace>();
        m_accessibility.windowTitleHint = [this](qint32 pid) {
            return m_workspace->focusedWindowTitle(pid);
        };
        m_engine = std::make_unique<ContextEngine>(ContextEngine::Environment{*m_workspace,
                                                                              m_accessibility,
                                                                              m_clock,
                                                                              *m_defaults,
                                                                              m_fileBookmarks,
                                                                              m_preferences,
                                                                              {}},
                                                   ContextEngine::Readers{},
                                                   QStringLiteral("org.pinwell.Bench"));
        m_engine->onObservationChanged = [this](const ContextObservation& observation) {
            ++observations;
            pageRead = observation.context.urlString == m_server.address();
        };
        m_engine->setDeepBrowserContext(true, false);
        m_engine->start();
        QDeadlineTimer deadline(std::chrono::seconds(90));
        while (!deadline.hasExpired() && !pageRead) {
            const auto window = m_desktop.windowTitled(qint32(m_browser.processId()),
                                                       QStringLiteral(" - Chromium"));
            if (window && !m_engine->activeApplication())
                m_desktop.focus(*window);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        }
        return pageRead;
    }

    pinwell::ContextEngine& engine() { return *m_engine; }

    // CPU seconds used so far by the browser and every process it started.
    double browserCpuSeconds() const
    {
        QHash<qint32, qint32> parents;
        QHash<qint32, double> cpu;
        const double ticks = double(sysconf(_SC_CLK_TCK));
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            const qint32 pid = entry.toInt(&number);
            if (!number)
                continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() < 13)
                continue;
            parents.insert(pid, fields.at(1).toInt());
            cpu.insert(pid, (fields.at(11).toDouble() + fields.at(12).toDouble()) / ticks);
        }
        double total = 0;
        for (auto it = cpu.cbegin(); it != cpu.cend(); ++it) {
            for (qint32 pid = it.key(); pid > 1; pid = parents.value(pid)) {
                if (pid == m_browser.processId()) {
                    total += it.value();
                    break;
                }
            }
        }
        return total;
    }

    int observations = 0;
    bool pageRead = false;

private:
    pinwell::platform::Clock& m_clock;
    X11Desktop m_desktop;
    AccessibilityServices m_services;
    pinwell::test::PageServer m_server{QStringLiteral("Engine Probe Page")};
    pinwell::platform::AtspiAccessibilitySwitch m_trust;
    pinwell::platform::AtspiAccessibility m_accessibility{m_trust};
    pinwell::test::ChromiumBrowser m_browser;
    std::unique_ptr<pinwell::platform::X11Workspace> m_workspace;
    std::unique_ptr<pinwell::platform::UserDefaults> m_defaults =
        pinwell::platform::UserDefaults::inMemory();
    pinwell::platform::LinuxFileBookmarks m_fileBookmarks;
    pinwell::MemoryContextPreferences m_preferences;
    std::unique_ptr<pinwell::ContextEngine> m_engine;
};
