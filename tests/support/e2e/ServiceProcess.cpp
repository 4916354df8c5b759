/*
 * Starts a program as the leader of its own process group, reads its output or log, and ends it
 * together with its group. A successful start reports the group to the reaper, and m_watched
 * records that it is still listed there. Group signals go out only while that flag is set, so
 * stop() signals first, collects the exit, and has the group forgotten last.
 */
#include "support/e2e/ServiceProcess.h"

#include "support/e2e/Reaper.h"
#include "support/e2e/Waiting.h"
#include "support/e2e/XInput.h"

#include <QElapsedTimer>
#include <QFile>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace pinwell::e2e {

void PrintTo(const ProcessEnd& end, std::ostream* out)
{
    *out << (end.signalled ? "killed by signal " : "exit status ") << end.code;
}

ServiceProcess::ServiceProcess(QString name, Reaper& reaper)
    : m_name(std::move(name)), m_reaper(reaper)
{
}

ServiceProcess::~ServiceProcess()
{
    if (isRunning())
        stop();
    released();
}

bool ServiceProcess::start(const Launch& launch)
{
    m_logFile = launch.logFile;
    const pid_t parent = getpid();
    // Runs in the child between fork and exec. setpgid makes the group number equal the child's
    // pid, which is what lets signalGroup use -m_pid. The parent may have died before prctl took
    // effect, and then no signal would ever come, so a changed parent pid ends the child at once.
    m_process.setChildProcessModifier([parent] {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(127);
    });
    m_process.setProcessEnvironment(launch.environment);
    m_process.setStandardInputFile(QProcess::nullDevice());
    if (!m_logFile.isEmpty()) {
        m_process.setStandardErrorFile(m_logFile, QIODevice::Append);
        if (!launch.readOutput)
            m_process.setStandardOutputFile(m_logFile, QIODevice::Append);
    }
    m_process.start(launch.program, launch.arguments);
    if (!m_process.waitForStarted(10000))
        return false;
    m_pid = m_process.processId();
    m_reaper.watchGroup(m_pid);
    m_watched = true;
    return true;
}

std::optional<QByteArray> ServiceProcess::readLine(std::chrono::milliseconds deadline)
{
    const qint64 patientDeadline = patient(deadline).count();
    QElapsedTimer timer;
    timer.start();
    // Buffered lines are looked at before the process state, so complete lines left by an ended
    // program are still returned. Each wait gets only what remains of the total: with 1000 ms
    // allowed and 400 gone, 600.
    while (!m_process.canReadLine()) {
        const qint64 left = patientDeadline - timer.elapsed();
        if (left <= 0 || !isRunning())
            return std::nullopt;
        m_process.waitForReadyRead(int(left));
    }
    return m_process.readLine().trimmed();
}

QString ServiceProcess::logTail(int lines) const
{
    QFile file(m_logFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A final newline yields an empty last element that counts as a line: for "a\nb\n" and lines =
    // 2 the result is "b\n".
    const QList<QByteArray> all = file.readAll().split('\n');
    return QString::fromUtf8(all.mid(qMax(0, all.size() - lines)).join('\n'));
}

void ServiceProcess::sendSignal(int signal)
{
    if (!isRunning())
        return;
    if (signal == SIGTERM)
        letKeysSettle();
    ::kill(pid_t(m_pid), signal);
}

void ServiceProcess::signalGroup(int signal)
{
    if (!m_watched)
        return;
    if (signal == SIGTERM)
        letKeysSettle();
    ::kill(-pid_t(m_pid), signal);
}

std::optional<ProcessEnd> ServiceProcess::waitForEnd(std::chrono::milliseconds deadline)
{
    if (isRunning() &&
        !waitUntil([&] { return !isRunning() || m_process.waitForFinished(50); }, deadline))
        return std::nullopt;
    // A pid of 0 means no start succeeded, so there is no exit to report.
    if (m_pid == 0)
        return std::nullopt;
    return m_process.exitStatus() == QProcess::CrashExit
               ? ProcessEnd::killedBy(m_process.exitCode())
               : ProcessEnd::exited(m_process.exitCode());
}

std::optional<ProcessEnd> ServiceProcess::stop(std::chrono::milliseconds grace)
{
    signalGroup(SIGTERM);
    std::optional<ProcessEnd> end = waitForEnd(grace);
    // What the leader started may outlive it; the group goes as a whole.
    signalGroup(SIGKILL);
    // Only a leader that outlasted the grace period still has to be collected, now after SIGKILL.
    if (!end)
        end = waitForEnd(std::chrono::seconds(5));
    released();
    return end;
}

void ServiceProcess::released()
{
    // The flag makes a second call harmless, as when the destructor follows stop().
    if (!m_watched)
        return;
    m_reaper.forgetGroup(m_pid);
    m_watched = false;
}

} // namespace pinwell::e2e
