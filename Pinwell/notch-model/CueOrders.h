#pragma once

#include "Pinwell/model/Continuation.h"
#include "Pinwell/storage/RecentlyDeletedCue.h"

#include <QList>

// The fixed orders of the controller's cue lists. Every sort is stable: entries equal under the
// order and its tie-breaks keep their relative order. Ties between ids compare their upper-case
// text forms.
namespace pinwell::cue_orders {

// `createdAt`, newest first.
void sortNewestFirst(QList<Continuation>& cues);
// `deletedAt`, newest first.
void sortRecentlyDeleted(QList<RecentlyDeletedCue>& entries);
// Note reminders woken together: the due date (`snoozedUntil`, else `noteReminderAt`),
// earliest first, then the id text. Only for notes that have a reminder time.
bool reminderWakeOrder(const Continuation& a, const Continuation& b);
// Cues matching the place: the higher score first, then the newer `createdAt`, then the id text.
bool matchOrder(double scoreA, const Continuation& a, double scoreB, const Continuation& b);
// Completed checklists offered for reuse: `completedAt` (else `createdAt`), newest first, then the
// id text.
void sortReusableChecklists(QList<Continuation>& cues);

} // namespace pinwell::cue_orders
