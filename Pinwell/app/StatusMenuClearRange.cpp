/*
 * Turns a clear range into its menu words and into the ids of the cues it covers. One table,
 * indexed by the range's raw value, holds the words and the span in seconds; a predicate built
 * from that span and the given time does the selecting. Both cueIDs and selectsAny use this
 * predicate, so for the same arguments they agree.
 */
#include "Pinwell/app/StatusMenuClearRange.h"

#include <algorithm>
#include <array>
#include <functional>

namespace pinwell::clear_range {

namespace {

// The strings are UTF-8 English source text, which the accessors turn into QString unchanged;
// "{0}" is left in place for the caller to fill.
struct Row {
    const char* title;
    const char* question;    // for a count the language calls plural
    const char* questionOne; // for a count in the language's "one" category
    qint64 seconds;          // the span of a recent or older range; 0 for the others
};

// Indexed by the range's raw value. The current place holds at most one cue.
constexpr std::array<Row, 10> rows{{
    {"Clear Current Place…", "Delete {0} cue from the current place?",
     "Delete {0} cue from the current place?", 0},
    {"Clear Done Cues…", "Delete {0} Done cues?", "Delete {0} Done cue?", 0},
    {"Clear All Cues…", "Delete all {0} cues?", "Delete the only cue?", 0},
    {"Clear last 15 minutes…", "Delete {0} cues from the last 15 minutes?",
     "Delete {0} cue from the last 15 minutes?", 900},
    {"Clear last 30 minutes…", "Delete {0} cues from the last 30 minutes?",
     "Delete {0} cue from the last 30 minutes?", 1800},
    {"Clear last 1 hour…", "Delete {0} cues from the last 1 hour?",
     "Delete {0} cue from the last 1 hour?", 3600},
    {"Clear older than 24 hours…", "Delete {0} cues older than 24 hours?",
     "Delete {0} cue older than 24 hours?", 86400},
    {"Clear older than 7 days…", "Delete {0} cues older than 7 days?",
     "Delete {0} cue older than 7 days?", 604800},
    {"Clear older than 15 days…", "Delete {0} cues older than 15 days?",
     "Delete {0} cue older than 15 days?", 1296000},
    {"Clear older than 30 days…", "Delete {0} cues older than 30 days?",
     "Delete {0} cue older than 30 days?", 2592000},
}};

const Row& rowOf(StatusMenuClearRange range)
{
    // The index is not checked, so the range must be one of the enumerators. A new one needs a row
    // at the same position in the table.
    return rows[size_t(range)];
}

// Whether the range selects a cue; the bounds of time are worked out once for all the cues.
std::function<bool(const Continuation&)>
selector(StatusMenuClearRange range, const std::optional<QUuid>& bestCue, const QDateTime& now)
{
    // For the last 15 minutes at 12:00:00 this is 11:45:00. Ranges with a span of 0 get `now`
    // itself and do not use it.
    const QDateTime since = now.addSecs(-rowOf(range).seconds);
    switch (range) {
    case StatusMenuClearRange::currentPlace:
        // With no best cue nothing is selected.
        return [bestCue](const Continuation& cue) { return bestCue && cue.id == *bestCue; };
    case StatusMenuClearRange::done:
        return [](const Continuation& cue) { return cue.completedAt.has_value(); };
    case StatusMenuClearRange::all:
        return [](const Continuation&) { return true; };
    case StatusMenuClearRange::last15Minutes:
    case StatusMenuClearRange::last30Minutes:
    case StatusMenuClearRange::lastHour:
        // Both ends count: at 12:00:00 a cue made at 11:45:00 is still in the last 15 minutes,
        // while one dated later than `now` is not.
        return [since, now](const Continuation& cue) {
            return since <= cue.createdAt && cue.createdAt <= now;
        };
    case StatusMenuClearRange::olderThan24Hours:
    case StatusMenuClearRange::olderThan7Days:
    case StatusMenuClearRange::olderThan15Days:
    case StatusMenuClearRange::olderThan30Days:
        // Strictly before the bound, so a cue exactly 24 hours old is not yet older than 24 hours.
        return [since](const Continuation& cue) { return cue.createdAt < since; };
    }
    // Reached only by a value outside the enumerators; it selects nothing, so nothing would be
    // deleted.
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
    // The sign is tested first, because a negative tag cast to size_t would become a huge number.
    // With ten rows, tags 0 to 9 pass.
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

QString singleConfirmationTemplate(StatusMenuClearRange range)
{
    return QString::fromUtf8(rowOf(range).questionOne);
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

bool selectsAny(StatusMenuClearRange range, const QList<Continuation>& cues,
                const std::optional<QUuid>& bestCue, const QDateTime& now)
{
    return std::any_of(cues.cbegin(), cues.cend(), selector(range, bestCue, now));
}

} // namespace pinwell::clear_range
