#include "Pinwell/app/tray/StatusMenuClearRange.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>

namespace pinwell::clear_range {

namespace {

struct Row {
    const char* title;
    const char* question; // a count key
    qint64 seconds;       // the span of a recent or older range; 0 for the others
};

// Indexed by the range's raw value. The current place holds at most one cue.
constexpr std::array<Row, rangeCount> rows{{
    {"Clear Current Place…", "Delete {0} cue from the current place?", 0},
    {"Clear Done Cues…", "Delete {0} Done cues?", 0},
    {"Clear All Cues…", "Delete all {0} cues?", 0},
    {"Clear last 15 minutes…", "Delete {0} cues from the last 15 minutes?", 900},
    {"Clear last 30 minutes…", "Delete {0} cues from the last 30 minutes?", 1800},
    {"Clear last 1 hour…", "Delete {0} cues from the last 1 hour?", 3600},
    {"Clear older than 24 hours…", "Delete {0} cues older than 24 hours?", 86400},
    {"Clear older than 7 days…", "Delete {0} cues older than 7 days?", 604800},
    {"Clear older than 15 days…", "Delete {0} cues older than 15 days?", 1296000},
    {"Clear older than 30 days…", "Delete {0} cues older than 30 days?", 2592000},
}};

const Row& rowOf(StatusMenuClearRange range)
{
    return rows[size_t(range)];
}

// Whether the range selects a cue; the bounds of time are worked out once for all the cues.
std::function<bool(const Continuation&)>
selector(StatusMenuClearRange range, const std::optional<QUuid>& bestCue, const QDateTime& now)
{
    const QDateTime since = now.addSecs(-rowOf(range).seconds);
    switch (range) {
    case StatusMenuClearRange::currentPlace:
        return [bestCue](const Continuation& cue) { return bestCue && cue.id == *bestCue; };
    case StatusMenuClearRange::done:
        return [](const Continuation& cue) { return cue.completedAt.has_value(); };
    case StatusMenuClearRange::all:
        return [](const Continuation&) { return true; };
    case StatusMenuClearRange::last15Minutes:
    case StatusMenuClearRange::last30Minutes:
    case StatusMenuClearRange::lastHour:
        return [since, now](const Continuation& cue) {
            return since <= cue.createdAt && cue.createdAt <= now;
        };
    case StatusMenuClearRange::olderThan24Hours:
    case StatusMenuClearRange::olderThan7Days:
    case StatusMenuClearRange::olderThan15Days:
    case StatusMenuClearRange::olderThan30Days:
        return [since](const Continuation& cue) { return cue.createdAt < since; };
    }
    return [](const Continuation&) { return false; };
}

} // namespace

const QList<StatusMenuClearRange>& all()
{
    static const QList<StatusMenuClearRange> ranges = [] {
        QList<StatusMenuClearRange> list;
        for (size_t i = 0; i < rows.size(); ++i)
            list.append(StatusMenuClearRange(i));
        return list;
    }();
    return ranges;
}

std::optional<StatusMenuClearRange> fromTag(int tag)
{
    if (tag < 0 || size_t(tag) >= rows.size())
        return std::nullopt;
    return StatusMenuClearRange(tag);
}

QString menuTitle(StatusMenuClearRange range)
{
    return QString::fromUtf8(rowOf(range).title);
}

QString confirmationTemplate(StatusMenuClearRange range)
{
    return QString::fromUtf8(rowOf(range).question);
}

QList<QUuid> cueIDs(StatusMenuClearRange range, const QList<Continuation>& cues,
                    const std::optional<QUuid>& bestCue, const QDateTime& now)
{
    const auto selects = selector(range, bestCue, now);
    QList<QUuid> ids;
    for (const Continuation& cue : cues)
        if (selects(cue))
            ids.append(cue.id);
    return ids;
}

std::array<bool, rangeCount> rangesSelectingAny(const QList<Continuation>& cues,
                                                bool currentPlaceHasCue, const QDateTime& now)
{
    std::array<bool, rangeCount> selecting{};
    selecting[size_t(StatusMenuClearRange::currentPlace)] = currentPlaceHasCue;
    if (cues.isEmpty())
        return selecting;
    selecting[size_t(StatusMenuClearRange::all)] = true;
    const auto timed = [](StatusMenuClearRange range) { return rowOf(range).seconds > 0; };
    if (!now.isValid()) {
        // Dates compared with an invalid one follow QDateTime's own order: leave it to the
        // ranges' own test.
        for (StatusMenuClearRange range : all())
            if (timed(range) || range == StatusMenuClearRange::done)
                selecting[size_t(range)] = !cueIDs(range, cues, std::nullopt, now).isEmpty();
        return selecting;
    }
    // The recent ranges select a cue created between their start and now, the older ranges one
    // created before their start: the latest creation up to now and the earliest creation
    // answer for all of them. An invalid date comes before every valid one, as QDateTime orders
    // them.
    const qint64 nowMs = now.toMSecsSinceEpoch();
    constexpr qint64 none = std::numeric_limits<qint64>::min();
    qint64 earliest = std::numeric_limits<qint64>::max();
    qint64 latestUpToNow = none;
    bool anyDone = false;
    bool anyInvalid = false;
    for (const Continuation& cue : cues) {
        anyDone = anyDone || cue.completedAt.has_value();
        if (!cue.createdAt.isValid()) {
            anyInvalid = true;
            continue;
        }
        const qint64 created = cue.createdAt.toMSecsSinceEpoch();
        earliest = std::min(earliest, created);
        if (created <= nowMs)
            latestUpToNow = std::max(latestUpToNow, created);
    }
    selecting[size_t(StatusMenuClearRange::done)] = anyDone;
    for (StatusMenuClearRange range : all()) {
        if (!timed(range))
            continue;
        const qint64 since = now.addSecs(-rowOf(range).seconds).toMSecsSinceEpoch();
        const bool recent = range < StatusMenuClearRange::olderThan24Hours;
        selecting[size_t(range)] = recent ? latestUpToNow != none && latestUpToNow >= since
                                          : anyInvalid || earliest < since;
    }
    return selecting;
}

} // namespace pinwell::clear_range
