#pragma once

#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/RawValue.h"

#include <QDateTime>
#include <QList>
#include <QUuid>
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

// The menu title and the confirmation question (its "{0}" receives the number of cues), both
// English; the single form is asked where the language counts the number as one.
QString menuTitle(StatusMenuClearRange range);
QString confirmationTemplate(StatusMenuClearRange range);
QString singleConfirmationTemplate(StatusMenuClearRange range);

// The ids of the cues of `cues` that the range selects at `now`, in list order. `bestCue` is
// the cue that best matches the current place (the current-place range selects it alone).
QList<QUuid> cueIDs(StatusMenuClearRange range, const QList<Continuation>& cues,
                    const std::optional<QUuid>& bestCue, const QDateTime& now);
// Whether the range selects any cue of `cues`: the first one found answers.
bool selectsAny(StatusMenuClearRange range, const QList<Continuation>& cues,
                const std::optional<QUuid>& bestCue, const QDateTime& now);

} // namespace clear_range

} // namespace pinwell
