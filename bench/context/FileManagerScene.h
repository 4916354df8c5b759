#pragma once

#include "AccessibleEngine.h"
#include "Pinwell/context/FileManagerFolderReader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <unistd.h>

// The context engine as the program builds it, with a real file manager in front showing a
// folder of many files, read through the session's accessibility bus (run inside
// scripts/test-harness). Keys reach the file manager as a person's would (XTest, through
// xdotool).
class FileManagerScene {
public:
    struct Manager {
        QString name;
        QStringList command;    // the folder is appended
        QStringList keysBefore; // pressed once the folder shows (Thunar's list view: ctrl+2)
    };

    static std::optional<Manager> manager(const QString& name)
    {
        if (name == u"thunar")
            return Manager{name, {QStringLiteral("thunar")}, {QStringLiteral("ctrl+2")}};
        if (name == u"thunar-icons")
            return Manager{name, {QStringLiteral("thunar")}, {}};
        if (name == u"caja")
            return Manager{name, {QStringLiteral("caja"), QStringLiteral("--no-desktop")}, {}};
        if (name == u"nemo")
            return Manager{name, {QStringLiteral("nemo")}, {}};
        if (name == u"pcmanfm")
            return Manager{name,
                           {QStringLiteral("env"), QStringLiteral("GTK_MODULES=gail:atk-bridge"),
                            QStringLiteral("pcmanfm")},
                           {}};
        return std::nullopt;
    }

    FileManagerScene(pinwell::platform::Clock& clock, Manager manager, int files)
        : m_manager(std::move(manager)), m_files(files), m_engine(clock)
    {
    }
    ~FileManagerScene()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    // Starts the file manager on the folder and the engine, and waits until the engine has read
    // the folder.
    bool start()
    {
        using namespace pinwell;
        if (!m_engine.turnAccessibilityOn())
            return false;
        m_folder = m_home.path() + QStringLiteral("/Bench");
        QDir().mkpath(m_folder + QStringLiteral("/Sub"));
        for (int i = 0; i < m_files; ++i) {
            QFile file(m_folder + QStringLiteral("/file-%1.txt").arg(i, 5, 10, QChar(u'0')));
            if (!file.open(QIODevice::WriteOnly))
                return false;
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DATA", "CONFIG"}) {
            const QString system = QStringLiteral("PINWELL_SYSTEM_%1_DIRS").arg(name);
            if (environment.contains(system))
                environment.insert(QStringLiteral("XDG_%1_DIRS").arg(name),
                                   environment.value(system));
        }
        m_process.setProcessEnvironment(environment);
        m_process.start(m_manager.command.first(), m_manager.command.mid(1) << m_folder);
        if (!m_process.waitForStarted())
            return false;
        ContextEngine& engine = m_engine.make([this](platform::Workspace& workspace) {
            m_reader = std::make_unique<FileManagerFolderReader>(workspace, m_engine.accessibility,
                                                                 m_engine.files);
            return ContextEngine::Readers{m_reader.get()};
        });
        engine.onObservationChanged = [this](const ContextObservation& observation) {
            ++observations;
            last = observation.context;
        };
        engine.start();
        if (!waitFor([this] {
                focusWindow();
                return last.fileManagerFolder.has_value();
            }))
            return false;
        for (const QString& keys : std::as_const(m_manager.keysBefore))
            press(keys);
        return true;
    }

    // Presses keys in the file manager's window, as a person would.
    void press(const QString& keys)
    {
        focusWindow();
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
    }

    // Runs the event loop until `done` holds, for at most `patience`.
    bool waitFor(const std::function<bool()>& done,
                 std::chrono::seconds patience = std::chrono::seconds(60))
    {
        QDeadlineTimer deadline(patience);
        while (!deadline.hasExpired()) {
            if (done())
                return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        }
        return done();
    }

    pinwell::ContextEngine& engine() { return m_engine.engine(); }
    pinwell::FileManagerFolderReader& reader() { return *m_reader; }
    const Manager& description() const { return m_manager; }

    // CPU seconds the file manager has used so far.
    double fileManagerCpuSeconds() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(m_process.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            return 0;
        return (fields.at(11).toDouble() + fields.at(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
    }

    int observations = 0;
    pinwell::PinwellContext last;

private:
    void focusWindow()
    {
        for (xcb_window_t window : m_engine.desktop.windowsOf(qint32(m_process.processId()))) {
            if (m_engine.desktop.titleOf(window).contains(QStringLiteral("Bench"))) {
                m_engine.desktop.focus(window);
                return;
            }
        }
    }

    Manager m_manager;
    int m_files = 0;
    QTemporaryDir m_home;
    QString m_folder;
    QProcess m_process;
    std::unique_ptr<pinwell::FileManagerFolderReader> m_reader;
    AccessibleEngine m_engine; // made last, so it stops first
};
