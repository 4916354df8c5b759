#include "Platform/linux/TimeZoneMonitor.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimeZone>
#include <ctime>

namespace pinwell::platform {

TimeZoneMonitor::TimeZoneMonitor(QObject* parent) : TimeZoneMonitor(Options{}, parent)
{
}

TimeZoneMonitor::TimeZoneMonitor(Options options, QObject* parent)
    : QObject(parent), m_readZone(std::move(options.readZone)), m_files(std::move(options.files)),
      m_watcher(new QFileSystemWatcher(this))
{
    if (!m_readZone)
        m_readZone = &TimeZoneMonitor::systemZone;
    if (m_files.isEmpty())
        m_files = {QStringLiteral("/etc/localtime"), QStringLiteral("/etc/timezone")};
    m_zone = m_readZone();
    watchFiles();
    const auto onNotice = [this] {
        watchFiles();
        recheck();
    };
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, onNotice);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, onNotice);
}

TimeZoneMonitor::~TimeZoneMonitor() = default;

void TimeZoneMonitor::recheck()
{
    const QByteArray zone = m_readZone();
    if (zone == m_zone)
        return;
    m_zone = zone;
    emit changed();
}

QByteArray TimeZoneMonitor::systemZone()
{
    ::tzset();
    return QTimeZone::systemTimeZoneId();
}

// A replaced file drops out of the watch, so every notice adds the files that exist again.
void TimeZoneMonitor::watchFiles()
{
    QStringList paths;
    for (const QString& file : std::as_const(m_files)) {
        const QFileInfo info(file);
        if (info.exists() || info.isSymLink())
            paths.append(file);
        if (info.dir().exists())
            paths.append(info.absolutePath());
    }
    paths.removeDuplicates();
    const QStringList watched = m_watcher->files() + m_watcher->directories();
    QStringList missing;
    for (const QString& path : std::as_const(paths))
        if (!watched.contains(path))
            missing.append(path);
    if (!missing.isEmpty())
        m_watcher->addPaths(missing);
}

} // namespace pinwell::platform
