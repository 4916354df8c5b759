#include "Pinwell/integrations/PlaceTrail.h"

#include <algorithm>
#include <cmath>

namespace pinwell {

double secondsBetween(const QDateTime& from, const QDateTime& to)
{
    return double(from.msecsTo(to)) / 1000.0;
}

PlaceTrail::PlaceTrail(const QList<TrailEntry>& storedEntries)
{
    for (const TrailEntry& entry : storedEntries)
        entries.try_emplace(entry.key, entry);
}

void PlaceTrail::record(const std::optional<TrailPlace>& place, const QDateTime& now)
{
    if (place && place->applicationId && isUntrackedApplication(*place->applicationId))
        return;
    if (place && current && place->key == *current)
        return;
    if (!place && !current)
        return;
    const bool isReturn = place && stepAway && stepAway->key == place->key &&
                          secondsBetween(stepAway->at, now) <= returnWindow;
    leaveCurrent(place, now);
    current = place ? std::optional<QString>(place->key) : std::nullopt;
    idleMarked = false;
    lastTick = now;
    if (place) {
        if (isReturn)
            stepAway.reset();
        arrive(*place, isReturn, now);
    }
}

void PlaceTrail::leaveCurrent(const std::optional<TrailPlace>& place, const QDateTime& now)
{
    if (!current)
        return;
    auto it = entries.find(*current);
    if (it == entries.end())
        return;
    TrailEntry& left = it->second;
    left.leftAt = now;
    left.leftReason =
        (place && place->isChat()) ? QStringLiteral("chat") : QStringLiteral("switched");
    left.leftTo = place ? std::optional<QString>(place->name) : std::nullopt;
    if (!stepAway || secondsBetween(stepAway->at, now) > returnWindow)
        stepAway = StepAway{*current, now};
}

void PlaceTrail::arrive(const TrailPlace& place, bool isReturn, const QDateTime& now)
{
    auto it = entries.find(place.key);
    if (it != entries.end() && isReturn) {
        it->second.leftAt.reset();
        it->second.leftReason.reset();
        it->second.leftTo.reset();
    }
    if (it == entries.end()) {
        TrailEntry fresh;
        fresh.key = place.key;
        fresh.kind = place.kind;
        fresh.lastActive = now;
        it = entries.emplace(place.key, fresh).first;
    }
    TrailEntry& entry = it->second;
    entry.name = place.name;
    entry.appName = place.appName;
    entry.applicationId = place.applicationId;
    entry.url = place.url;
    entry.closed = false;
}

void PlaceTrail::tick(const QDateTime& now, bool locked, double idleSeconds)
{
    auto it = current ? entries.find(*current) : entries.end();
    if (it != entries.end()) {
        TrailEntry& entry = it->second;
        if (idleSeconds >= idleThreshold && !idleMarked) {
            entry.leftAt = now.addMSecs(-qint64(std::llround(idleSeconds * 1000.0)));
            entry.leftReason = QStringLiteral("idle");
            entry.leftTo.reset();
            idleMarked = true;
        } else if (idleSeconds < activeThreshold && !locked) {
            if (idleMarked || entry.leftReason == QLatin1String("locked")) {
                entry.leftAt.reset();
                entry.leftReason.reset();
                idleMarked = false;
            }
            if (lastTick)
                entry.engaged += std::clamp(secondsBetween(*lastTick, now), 0.0, maxTickSeconds);
            entry.lastActive = now;
        }
    }
    lastTick = now;
}

void PlaceTrail::markLocked(const QDateTime& now)
{
    auto it = current ? entries.find(*current) : entries.end();
    if (it == entries.end())
        return;
    it->second.leftAt = now;
    it->second.leftReason = QStringLiteral("locked");
    it->second.leftTo.reset();
}

void PlaceTrail::markClosed(const QString& applicationId)
{
    for (auto& [key, entry] : entries)
        if (entry.applicationId == applicationId)
            entry.closed = true;
}

void PlaceTrail::prune(const QDateTime& now)
{
    std::erase_if(entries, [&](const auto& item) {
        return secondsBetween(item.second.lastActive, now) > maxAgeSeconds;
    });
}

namespace {

double reasonFactor(const std::optional<QString>& reason)
{
    if (reason == QLatin1String("chat"))
        return 1.3;
    if (reason == QLatin1String("locked"))
        return 1.15;
    if (reason == QLatin1String("idle"))
        return 1.1;
    return 1;
}

double scoreOf(const TrailEntry& entry, const QDateTime& now)
{
    const double minutes = std::min(entry.engaged / 60.0, 90.0);
    const double base = std::pow(minutes, 0.7);
    const double hours = secondsBetween(entry.leftAt.value_or(entry.lastActive), now) / 3600.0;
    const double recency = hours >= 0 ? std::exp(-hours / 6.0) : 1.0;
    const double score = base * recency * reasonFactor(entry.leftReason);
    return entry.closed ? score / 2 : score;
}

} // namespace

QList<TrailEntry> PlaceTrail::ranked(const QDateTime& now) const
{
    QList<TrailEntry> candidates;
    for (const auto& [key, entry] : entries) {
        if (key == current || !entry.leftAt || entry.engaged < minRankedEngagement ||
            secondsBetween(entry.lastActive, now) > maxAgeSeconds)
            continue;
        TrailEntry scored = entry;
        scored.score = scoreOf(entry, now);
        candidates.append(scored);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const TrailEntry& a, const TrailEntry& b) { return a.score > b.score; });
    if (candidates.size() > maxRanked)
        candidates.resize(maxRanked);
    return candidates;
}

} // namespace pinwell
