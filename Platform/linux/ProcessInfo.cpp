#include "ProcessInfo.h"

#include <QFile>
#include <QList>
#include <unistd.h>

namespace pinwell::platform {

namespace {

QByteArray readProcFile(const QString& path)
{
    // /proc files report a size of 0, so they are read until the end rather than by size.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(64 * 1024);
}

} // namespace

std::optional<quint64> startTicksFromStat(const QByteArray& statLine)
{
    // "pid (comm) state ppid ...": comm may itself hold spaces and parentheses, so the fields
    // are counted from the last ')'. The start time is field 22, the 20th after comm.
    const qsizetype close = statLine.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = statLine.mid(close + 1).simplified().split(' ');
    if (fields.size() < 20)
        return std::nullopt;
    bool ok = false;
    const quint64 ticks = fields.at(19).toULongLong(&ok);
    return ok ? std::optional<quint64>(ticks) : std::nullopt;
}

std::optional<qint64> bootTimeFromStat(const QByteArray& procStat)
{
    for (const QByteArray& line : procStat.split('\n')) {
        if (!line.startsWith("btime "))
            continue;
        bool ok = false;
        const qint64 seconds = line.mid(6).trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(seconds) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<QDateTime> processLaunchDate(qint32 processIdentifier)
{
    if (processIdentifier <= 0)
        return std::nullopt;
    const auto ticks =
        startTicksFromStat(readProcFile(QStringLiteral("/proc/%1/stat").arg(processIdentifier)));
    const auto boot = bootTimeFromStat(readProcFile(QStringLiteral("/proc/stat")));
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!ticks || !boot || ticksPerSecond <= 0)
        return std::nullopt;
    const qint64 ms = *boot * 1000 + qint64(*ticks * 1000 / quint64(ticksPerSecond));
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

} // namespace pinwell::platform
