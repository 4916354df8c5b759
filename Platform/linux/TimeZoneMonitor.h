#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <functional>

class QFileSystemWatcher;

namespace pinwell::platform {

// Notices that the system time zone changed. It watches the files that name the zone and their
// folders (a zone change usually replaces the file rather than writing into it), and on any
// notice reads the zone again; only a zone that differs from the last one read counts as a
// change, so unrelated changes in the same folder report nothing.
class TimeZoneMonitor final : public QObject {
    Q_OBJECT
public:
    using ZoneReader = std::function<QByteArray()>;
    struct Options {
        QStringList files;   // empty: /etc/localtime and /etc/timezone
        ZoneReader readZone; // empty: the system zone as this process sees it now
    };

    explicit TimeZoneMonitor(QObject* parent = nullptr);
    explicit TimeZoneMonitor(Options options, QObject* parent = nullptr);
    ~TimeZoneMonitor() override;

    QByteArray currentZone() const { return m_zone; }
    // Reads the zone again and reports a change when it differs.
    void recheck();

    // The system zone as the process sees it now. The C library keeps the zone it read first,
    // so this makes it read the zone again; local times then follow the new zone.
    static QByteArray systemZone();

signals:
    void changed();

private:
    void watchFiles();

    ZoneReader m_readZone;
    QStringList m_files;
    QFileSystemWatcher* m_watcher = nullptr;
    QByteArray m_zone;
};

} // namespace pinwell::platform
