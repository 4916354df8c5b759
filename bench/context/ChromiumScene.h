#pragma once

#include "AccessibleEngine.h"
#include "support/desktop/ChromiumBrowser.h"
#include "support/desktop/PageServer.h"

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
    explicit ChromiumScene(pinwell::platform::Clock& clock) : m_engine(clock) {}

    // Starts the browser and the engine and waits until the engine has read the page.
    bool start()
    {
        using namespace pinwell;
        if (!pinwell::test::ChromiumBrowser::isInstalled() || !m_engine.turnAccessibilityOn() ||
            !m_browser.start(m_server.address()))
            return false;
        ContextEngine& engine =
            m_engine.make([](platform::Workspace&) { return ContextEngine::Readers{}; });
        engine.onObservationChanged = [this](const ContextObservation& observation) {
            ++observations;
            pageRead = observation.context.urlString == m_server.address();
        };
        engine.setDeepBrowserContext(true, false);
        engine.start();
        QDeadlineTimer deadline(std::chrono::seconds(90));
        while (!deadline.hasExpired() && !pageRead) {
            const auto window = m_engine.desktop.windowTitled(qint32(m_browser.processId()),
                                                              QStringLiteral(" - Chromium"));
            if (window && !engine.activeApplication())
                m_engine.desktop.focus(*window);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        }
        return pageRead;
    }

    pinwell::ContextEngine& engine() { return m_engine.engine(); }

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
    pinwell::test::PageServer m_server{QStringLiteral("Engine Probe Page")};
    pinwell::test::ChromiumBrowser m_browser;
    AccessibleEngine m_engine; // made last, so it stops first
};
