#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QThread>
#include <optional>
#include <string>
#include <unistd.h>

// What /proc says of a running program.
namespace pinwell::bench {

// The program's CPU time so far (user and system), in seconds.
inline std::optional<double> cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// The CPU time of the program's running threads so far, in seconds, to the nanosecond as the
// scheduler counts it (the clock ticks of cpuSeconds are 10 ms: too coarse for a key). Threads
// that have ended are not in it: for the cost of a moment, not of a whole start.
inline std::optional<double> runningThreadsCpuSeconds(qint64 pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty())
        return std::nullopt;
    double nanoseconds = 0;
    for (const QString& thread : threads) {
        QFile schedstat(tasks + QLatin1Char('/') + thread + QStringLiteral("/schedstat"));
        if (schedstat.open(QIODevice::ReadOnly))
            nanoseconds += schedstat.readAll().split(' ').value(0).toDouble();
    }
    return nanoseconds / 1e9;
}

// The program's CPU time once it has gone quiet (less than 5 ms spent over half a second), at
// most 30 s on.
inline std::optional<double> settledCpuSeconds(qint64 pid)
{
    std::optional<double> last = cpuSeconds(pid);
    QElapsedTimer timer;
    timer.start();
    while (last && timer.elapsed() < 30'000) {
        QThread::msleep(500);
        const std::optional<double> now = cpuSeconds(pid);
        if (!now || *now - *last < 0.005)
            return now;
        last = now;
    }
    return last;
}

// The program's resident memory, in kilobytes.
inline std::optional<double> residentKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble();
    return std::nullopt;
}

// A build of the program whose figures are taken; `suffix` ends the names of its counters.
struct MeasuredProgram {
    QString path;
    std::string suffix;
};

// This build's program and, when PINWELL_BEFORE names another build of it (one of an earlier
// commit, say), that one as well, its counters ending in "_before". A benchmark measures them in
// turn within each iteration, so both meet the same load on the machine.
inline QList<MeasuredProgram> measuredPrograms(const QString& thisBuild)
{
    QList<MeasuredProgram> programs{{thisBuild, ""}};
    const QString before = qEnvironmentVariable("PINWELL_BEFORE");
    if (!before.isEmpty())
        programs.prepend({before, "_before"});
    return programs;
}

} // namespace pinwell::bench
