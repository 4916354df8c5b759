#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>
#include <ostream>

namespace pinwell::e2e {

class Reaper;

// How a process ended: its exit status, or the signal that ended it.
struct ProcessEnd {
    bool signalled = false;
    int code = 0;

    static ProcessEnd exited(int status) { return {false, status}; }
    static ProcessEnd killedBy(int signal) { return {true, signal}; }
    bool operator==(const ProcessEnd&) const = default;
};

void PrintTo(const ProcessEnd& end, std::ostream* out);

// One program a test starts on its desktop: in a process group of its own (so that whatever it
// starts goes with it), sent SIGTERM by the kernel when the test process dies (an X server then
// still removes its lock file), and known to the reaper for what outlives that. Its standard
// output and error go to a log file unless the test reads the output itself.
class ServiceProcess {
public:
    ServiceProcess(QString name, Reaper& reaper);
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    struct Launch {
        QString program;
        QStringList arguments;
        QProcessEnvironment environment;
        QString logFile;         // standard error, and standard output unless read
        bool readOutput = false; // the test reads standard output through readLine()
    };
    bool start(const Launch& launch);

    const QString& name() const { return m_name; }
    qint64 pid() const { return m_pid; }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

    // One line of standard output (without its end), waiting at most `deadline`.
    std::optional<QByteArray> readLine(std::chrono::milliseconds deadline);
    // The end of the log file, for failure messages.
    QString logTail(int lines = 20) const;
    const QString& logFile() const { return m_logFile; }

    void sendSignal(int signal);
    // Waits for the process to end by itself.
    std::optional<ProcessEnd> waitForEnd(std::chrono::milliseconds deadline);
    // SIGTERM to the whole group; SIGKILL when it is not gone within `grace`.
    std::optional<ProcessEnd> stop(std::chrono::milliseconds grace = std::chrono::seconds(3));

private:
    void signalGroup(int signal);
    void released();

    QString m_name;
    Reaper& m_reaper;
    QProcess m_process;
    QString m_logFile;
    qint64 m_pid = 0;
    bool m_watched = false;
};

} // namespace pinwell::e2e
