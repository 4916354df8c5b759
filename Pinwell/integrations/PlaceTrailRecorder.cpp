#include "Pinwell/integrations/PlaceTrailRecorder.h"
#include "Pinwell/integrations/IntegrationsDirectory.h"

#include "Pinwell/context/ContextObservation.h"
#include "Platform/AppFolders.h"
#include "Platform/AtomicFile.h"
#include "Platform/Clock.h"
#include "Platform/UserDefaults.h"
#include "Platform/Workspace.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace pinwell {
namespace {

// A day of places is far below this; a larger file is not ours to load.
constexpr qint64 maxTrailFileBytes = 16 * 1024 * 1024;

QStringList keysOf(const QList<TrailEntry>& entries)
{
    QStringList keys;
    keys.reserve(entries.size());
    for (const TrailEntry& entry : entries)
        keys << entry.key;
    return keys;
}

} // namespace

PlaceTrailRecorder::PlaceTrailRecorder(platform::Clock& clock, platform::UserDefaults& defaults,
                                       std::optional<QString> integrationsFolder,
                                       std::function<double()> idleSeconds)
    : m_clock(clock), m_defaults(defaults), m_folder(std::move(integrationsFolder)),
      m_idleSeconds(std::move(idleSeconds))
{
}

PlaceTrailRecorder::~PlaceTrailRecorder() = default;

std::optional<TrailPlace> PlaceTrailRecorder::place(const ContextObservation& observation)
{
    return TrailPlace::fromObservation(observation);
}

std::optional<QString> PlaceTrailRecorder::trailFilePath() const
{
    if (!m_folder)
        return std::nullopt;
    return *m_folder + u'/' + QLatin1String(fileName);
}

bool PlaceTrailRecorder::isEnabled() const
{
    return m_defaults.boolValue(QLatin1String(enabledKey)).value_or(false);
}

void PlaceTrailRecorder::start(platform::Workspace* workspace)
{
    if (m_timer)
        return;
    restore();
    if (workspace)
        connect(workspace, &platform::Workspace::applicationTerminated, this,
                [this](const platform::RunningApplication& application) {
                    if (application.applicationId)
                        applicationDidTerminate(*application.applicationId);
                });
    m_timer = m_clock.makeTimer();
    m_timer->onTimeout = [this] { tick(); };
    m_timer->start(std::chrono::milliseconds(tickMilliseconds));
}

void PlaceTrailRecorder::restore()
{
    const std::optional<QString> path = trailFilePath();
    if (!path)
        return;
    auto bytes = platform::readFileLimited(*path, maxTrailFileBytes);
    if (bytes.isError())
        return;
    if (std::optional<TrailSnapshot> snapshot = TrailSnapshot::decode(bytes.value()))
        m_trail = PlaceTrail(snapshot->places);
}

void PlaceTrailRecorder::record(const ContextObservation& observation)
{
    if (!isEnabled())
        return;
    m_trail.record(place(observation), m_clock.now());
}

void PlaceTrailRecorder::screenDidLock()
{
    m_locked = true;
    if (isEnabled())
        m_trail.markLocked(m_clock.now());
}

void PlaceTrailRecorder::screenDidUnlock()
{
    m_locked = false;
}

void PlaceTrailRecorder::applicationDidTerminate(const QString& applicationId)
{
    m_trail.markClosed(applicationId);
}

void PlaceTrailRecorder::tick()
{
    if (!isEnabled())
        return;
    const QDateTime now = m_clock.now();
    m_trail.tick(now, m_locked, m_idleSeconds ? m_idleSeconds() : 0);
    m_trail.prune(now);
    writeIfNeeded(now);
}

bool PlaceTrailRecorder::unchangedSinceLastWrite(const TrailSnapshot& snapshot,
                                                 const QDateTime& now) const
{
    return m_lastWritten && keysOf(snapshot.places) == keysOf(m_lastWritten->places) &&
           snapshot.current == m_lastWritten->current &&
           secondsBetween(m_lastWritten->updatedAt, now) < rewriteAfterSeconds;
}

void PlaceTrailRecorder::writeIfNeeded(const QDateTime& now)
{
    const std::optional<QString> path = trailFilePath();
    if (!path)
        return;
    TrailSnapshot snapshot;
    snapshot.updatedAt = now;
    snapshot.current = m_trail.current;
    snapshot.places = m_trail.ranked(now);
    if (unchangedSinceLastWrite(snapshot, now))
        return;

    TrailSnapshot content = snapshot;
    const QStringList rankedKeys = keysOf(snapshot.places);
    const QSet<QString> ranked(rankedKeys.begin(), rankedKeys.end());
    for (const auto& [key, entry] : m_trail.entries)
        if (!ranked.contains(key))
            content.places.append(entry);

    // Failures to write the integration files pass silently: the next change or the 30-second
    // refresh tries again.
    QDir().mkpath(*m_folder);
    (void)platform::writeFileAtomically(*path, content.encoded());
    m_lastWritten = std::move(snapshot);
}

void PlaceTrailRecorder::clear()
{
    m_trail = PlaceTrail();
    m_lastWritten.reset();
    if (const std::optional<QString> path = trailFilePath())
        QFile::remove(*path);
}

} // namespace pinwell
