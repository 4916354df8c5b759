#include "Pinwell/services/FileAvailabilityChecker.h"

#include "Platform/ThreadHandOff.h"

#include <QCryptographicHash>
#include <QPointer>
#include <thread>

namespace pinwell {

// Carries answers from the workers back to the main thread. The workers share it; the checker
// cuts the link when it goes, so a late answer lands nowhere.
struct FileAvailabilityChecker::Relay : QObject {
    FileAvailabilityChecker* owner = nullptr;
};

namespace {

QString readKey(const QUuid& cueID, const std::optional<QByteArray>& bookmark,
                const QString& originalPath)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(bookmark.value_or(QByteArray()));
    hash.addData(originalPath.toUtf8());
    return cueID.toString(QUuid::WithoutBraces) + u':' + QString::fromLatin1(hash.result().toHex());
}

} // namespace

FileAvailabilityChecker::FileAvailabilityChecker(const platform::FileBookmarks& files,
                                                 platform::Clock& clock, Limits limits,
                                                 QObject* parent)
    : QObject(parent), m_files(files), m_clock(clock), m_limits(limits),
      m_relay(new Relay, [](Relay* relay) { relay->deleteLater(); })
{
    m_relay->owner = this;
}

FileAvailabilityChecker::~FileAvailabilityChecker()
{
    m_relay->owner = nullptr;
}

std::optional<FileAvailabilityChecker::Kind>
FileAvailabilityChecker::availability(const QUuid& cueID, const std::optional<QByteArray>& bookmark,
                                      const QString& originalPath)
{
    const QString key = readKey(cueID, bookmark, originalPath);
    Entry& entry = m_entries[key];
    const bool stale = !entry.kind || m_clock.monotonic() - entry.answeredAt >= m_limits.freshFor;
    if (stale && !entry.inFlight) {
        entry.reading = true;
        entry.inFlight = true;
        entry.deadline = m_clock.makeTimer();
        entry.deadline->setSingleShot(true);
        entry.deadline->onTimeout = [this, key, cueID] {
            auto found = m_entries.find(key);
            if (found != m_entries.end() && found->second.reading)
                answer(key, cueID, Kind::missing);
        };
        entry.deadline->start(m_limits.bound);
        m_waiting.push_back({key, cueID, bookmark, originalPath});
        startReads();
    }
    return entry.kind;
}

void FileAvailabilityChecker::startReads()
{
    while (m_running < m_limits.maxReads && !m_waiting.empty()) {
        Read read = std::move(m_waiting.front());
        m_waiting.pop_front();
        ++m_running;
        std::thread([relay = m_relay, files = &m_files, read = std::move(read)] {
            const Kind kind =
                FileBookmarkService::availability(read.bookmark, read.originalPath, *files).kind();
            platform::postTo(relay.get(), [relay, key = read.key, cueID = read.cueID, kind] {
                if (relay->owner)
                    relay->owner->finish(key, cueID, kind);
            });
        }).detach();
    }
}

void FileAvailabilityChecker::finish(const QString& key, const QUuid& cueID, Kind kind)
{
    --m_running;
    m_entries[key].inFlight = false;
    answer(key, cueID, kind);
    startReads();
}

void FileAvailabilityChecker::answer(const QString& key, const QUuid& cueID, Kind kind)
{
    Entry& entry = m_entries[key];
    const bool changed = entry.kind != kind;
    entry.kind = kind;
    entry.answeredAt = m_clock.monotonic();
    entry.reading = false;
    if (entry.deadline)
        entry.deadline->stop();
    if (changed)
        emit availabilityChanged(cueID);
}

} // namespace pinwell
