#pragma once

#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/RawValue.h"

#include <QDateTime>
#include <QList>
#include <QUuid>
#include <array>
#include <optional>

namespace pinwell {

// The ranges of the tray menu's Clear Cues submenu, in the menu's order; the raw value is the
// menu item's tag.
enum class StatusMenuClearRange {
    currentPlace,
    done,
    all,
    last15Minutes,
    last30Minutes,
    lastHour,
    olderThan24Hours,
    olderThan7Days,
    olderThan15Days,
    olderThan30Days
};

namespace clear_range {

// Every range, in the menu's order.
const QList<StatusMenuClearRange>& all();
// The range a menu item's tag names; none for any other number.
std::optional<StatusMenuClearRange> fromTag(int tag);

// The menu title and the confirmation question, both English; the question is a count key whose
// "{0}" receives the number of cues.
QString menuTitle(StatusMenuClearRange range);
QString confirmationTemplate(StatusMenuClearRange range);

// The ids of the cues of `cues` that the range selects at `now`, in list order. `bestCue` is
// the cue that best matches the current place (the current-place range selects it alone).
QList<QUuid> cueIDs(StatusMenuClearRange range, const QList<Continuation>& cues,
                    const std::optional<QUuid>& bestCue, const QDateTime& now);
constexpr size_t rangeCount = 10;
// For every range, indexed by its raw value, whether it selects any cue of `cues` at `now`, as
// cueIDs would; the current place's range does when `currentPlaceHasCue`. One pass over the cues.
std::array<bool, rangeCount> rangesSelectingAny(const QList<Continuation>& cues,
                                                bool currentPlaceHasCue, const QDateTime& now);

} // namespace clear_range

} // namespace pinwell
