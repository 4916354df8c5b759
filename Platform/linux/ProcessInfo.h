#pragma once

#include <QByteArray>
#include <QDateTime>
#include <optional>

namespace pinwell::platform {

// When a process started, from /proc: its start time in clock ticks after boot and the boot
// time. None when the process does not exist (any more) or /proc cannot be read.
std::optional<QDateTime> processLaunchDate(qint32 processIdentifier);

// The start time field of a /proc/<pid>/stat line, in clock ticks after boot.
std::optional<quint64> startTicksFromStat(const QByteArray& statLine);
// The boot time ("btime") of /proc/stat, in seconds since 1970.
std::optional<qint64> bootTimeFromStat(const QByteArray& procStat);

} // namespace pinwell::platform
