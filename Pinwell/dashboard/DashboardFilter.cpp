/*
 * Decides whether a cue belongs to a library, judging time by the caller's `now`: a cue set aside
 * until exactly `now` has already left Later.
 */
#include "Pinwell/dashboard/DashboardFilter.h"

#include "Pinwell/model/Continuation.h"

namespace pinwell {

bool DashboardFilter::contains(const Continuation& cue, const QDateTime& now) const
{
    switch (kind) {
    case Kind::attachment:
        return cue.type() == type;
    case Kind::all:
        return true;
    case Kind::active:
        return cue.isPending(now);
    case Kind::later:
        return cue.snoozedUntil && *cue.snoozedUntil > now;
    case Kind::done:
        return cue.isDone();
    }
    return true;
}

} // namespace pinwell
