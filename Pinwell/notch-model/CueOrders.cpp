/*
 * Sorts cue lists in place and compares pairs of cues for callers that sort their own lists, as
 * `CueWaking` does for due reminders and place matches. The orders that end in the id text do not
 * depend on how the list was arranged before. The two that compare a single date leave equal dates
 * in their incoming order.
 */
#include "CueOrders.h"

#include "Pinwell/model/JsonCoding.h"
#include "Pinwell/services/ReminderReport.h"

#include <algorithm>

namespace pinwell::cue_orders {

void sortNewestFirst(QList<Continuation>& cues)
{
    // Strictly newer, so neighbours with equal dates count as sorted and do not force a copy.
    const auto newer = [](const Continuation& a, const Continuation& b) {
        return a.createdAt > b.createdAt;
    };
    // The stored order is already this one, as a rule: then the list, which may be shared,
    // is left as it is instead of being copied and sorted.
    if (std::is_sorted(cues.cbegin(), cues.cend(), newer))
        return;
    std::stable_sort(cues.begin(), cues.end(), newer);
}

void sortRecentlyDeleted(QList<RecentlyDeletedCue>& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const RecentlyDeletedCue& a, const RecentlyDeletedCue& b) {
                         return a.deletedAt > b.deletedAt;
                     });
}

bool reminderWakeOrder(const Continuation& a, const Continuation& b)
{
    const QDateTime dueA = effectiveReminderDate(a).value_or(QDateTime());
    const QDateTime dueB = effectiveReminderDate(b).value_or(QDateTime());
    if (dueA != dueB)
        return dueA < dueB;
    return uuidText(a.id) < uuidText(b.id);
}

bool matchOrder(double scoreA, const Continuation& a, double scoreB, const Continuation& b)
{
    if (scoreA != scoreB)
        return scoreA > scoreB;
    if (a.createdAt != b.createdAt)
        return a.createdAt > b.createdAt;
    return uuidText(a.id) < uuidText(b.id);
}

void sortReusableChecklists(QList<Continuation>& cues)
{
    std::stable_sort(cues.begin(), cues.end(), [](const Continuation& a, const Continuation& b) {
        // A checklist created in March and completed in June ranks by June. Both branches are
        // stored dates, so the references bind without copying.
        const QDateTime& dateA = a.completedAt ? *a.completedAt : a.createdAt;
        const QDateTime& dateB = b.completedAt ? *b.completedAt : b.createdAt;
        if (dateA != dateB)
            return dateA > dateB;
        return uuidText(a.id) < uuidText(b.id);
    });
}

} // namespace pinwell::cue_orders
