// Which cues wake where and when, asked of the waking itself: the matches of a place, the
// reminders due to peek, the return dates it writes, and forgetting everything.
#include "ControllerFixture.h"

#include "Pinwell/model/JsonCoding.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test::controller;
using namespace std::chrono_literals;

namespace {

// Runs the waking of a Controller fixture directly: cues are built around the fixture clock's
// present time, loaded into the model, and the resulting ids, timers or stored updates are
// compared. observedAt wraps a place in a reliable observation and wakingIDs reduces cues to their
// ids in list order, so the expectations check ranking as well as membership. Two of the return
// date tests depend on sequence: the store's gate is held, the dates are queued, the cues change,
// and then the gate is released and settle lets the waiting writes run before the updates are
// read.
ContextObservation observedAt(const PinwellContext& place)
{
    return {place, ContextObservation::Reliability::reliable, false, false, false};
}

QList<QUuid> wakingIDs(const QList<Continuation>& cues)
{
    QList<QUuid> ids;
    for (const Continuation& cue : cues)
        ids.append(cue.id);
    return ids;
}

// Eleven cues are loaded out of order and seven match, so the order must come from the ranking.
// After the best score, a smaller second argument to noteAt comes first (10, 60, 60, 120, 200,
// 300), and equal ones are ordered by id text.
TEST(CueWaking, MatchingCuesAreOpenPlaceCuesBestFirst)
{
    Controller t;
    const QDateTime now = t.clock.now();
    Continuation older = noteAt(editor, 120);
    Continuation newer = noteAt(editor, 10);
    Continuation titled = noteAt(editor, 500); // legacy rules: the same title scores higher
    // Its 500 would put this cue last if age decided, yet it is expected first: score outweighs
    // age.
    titled.wakeScope.reset();
    Continuation twinA = noteAt(editor, 60);
    Continuation twinB = noteAt(editor, 60);
    // The twins tie on age, so twinA is made the one with the smaller id text whatever ids they
    // were given. twinB is loaded first, which keeps load order from producing the expected
    // result.
    if (uuidText(twinB.id) < uuidText(twinA.id))
        std::swap(twinA, twinB);
    Continuation done = noteAt(editor);
    done.completedAt = now;
    Continuation setAside = noteAt(editor);
    // One second ahead still hides the cue, while asideUntilNow, set to exactly now, matches
    // again: a cue is back at the very moment its snooze ends.
    setAside.snoozedUntil = now.addSecs(1);
    Continuation asideUntilNow = noteAt(editor, 200);
    asideUntilNow.snoozedUntil = now;
    Continuation timedNote = noteAt(editor);
    // A note with a reminder still ahead is left out of the place's matches. The checklist below
    // has the same reminder date and stays in, so the rule depends on the payload.
    timedNote.noteReminderAt = now.addDays(1);
    Continuation timedChecklist = noteAt(editor, 300);
    ChecklistItem step;
    step.text = QStringLiteral("a");
    timedChecklist.payload = ContinuationPayload::checklist({step});
    timedChecklist.noteReminderAt = now.addDays(1);
    const Continuation elsewhere = noteAt(terminal);
    t.load({older, twinB, done, setAside, newer, timedNote, asideUntilNow, elsewhere, twinA,
            timedChecklist, titled});

    EXPECT_EQ(wakingIDs(t.model->waking().matchingCues(observedAt(editor))),
              (QList<QUuid>{titled.id, newer.id, twinA.id, twinB.id, older.id, asideUntilNow.id,
                            timedChecklist.id}));
}

TEST(CueWaking, RemindersDueToPeekAreOpenUnreturnedAndPeekOnce)
{
    Controller t;
    const QDateTime now = t.clock.now();
    const Continuation later = reminderNote(now.addSecs(-60), 30);
    const Continuation earlier = reminderNote(now.addSecs(-600), 10);
    Continuation done = reminderNote(now.addSecs(-60));
    done.completedAt = now;
    Continuation returned = reminderNote(now.addSecs(-60));
    returned.returnedAt = now;
    const Continuation future = reminderNote(now.addSecs(60));
    t.preferences->setShowNotch(false); // the pill peeks at nothing itself
    t.load({later, done, returned, future, earlier});
    CueWaking& waking = t.model->waking();

    // The reminder due 600 seconds ago comes before the one due 60 seconds ago, although it was
    // loaded last. The done, returned and future cues are left out.
    EXPECT_EQ(wakingIDs(waking.dueReminders(now)), (QList<QUuid>{earlier.id, later.id}));
    waking.markReminderPeeked(earlier);
    EXPECT_FALSE(waking.isReminderPeekDue(earlier, now));
    // later was already listed by the first call and is listed again, so asking for due reminders
    // does not use up a peek. Marking earlier removed that cue alone.
    EXPECT_EQ(wakingIDs(waking.dueReminders(now)), QList<QUuid>{later.id});
    // future is due at exactly the time passed in, so the due time itself counts as due.
    EXPECT_EQ(wakingIDs(waking.dueReminders(now.addSecs(60))), (QList<QUuid>{later.id, future.id}));

    waking.forgetAll();
    EXPECT_TRUE(waking.isReminderPeekDue(earlier, now)) << "a forgotten peek may peek again";
}

TEST(CueWaking, ForgettingEverythingDropsTheVisitsAndTheNextWake)
{
    Controller t;
    const Continuation aside = [&] {
        Continuation cue = noteAt(editor);
        // A snooze end 60 seconds ahead gives scheduleSnoozeWake something to set a timer for.
        cue.snoozedUntil = t.clock.now().addSecs(60);
        return cue;
    }();
    t.load({noteAt(editor), aside});
    t.observe(editor);
    CueWaking& waking = t.model->waking();
    waking.scheduleSnoozeWake();
    ASSERT_FALSE(waking.visits().visits().isEmpty());
    const int timers = t.clock.activeTimerCount(); // the next wake and the pill's own

    waking.forgetAll();
    EXPECT_TRUE(waking.visits().visits().isEmpty());
    EXPECT_EQ(t.clock.activeTimerCount(), timers - 1) << "the next wake is called off";
}

TEST(CueWaking, AReturnDateChangesOnlyTheReturnOfTheStoredCue)
{
    Controller t;
    const Continuation cue = noteAt(editor);
    t.load({cue});
    // The gate is held before the dates are queued, so the write cannot finish before the edit
    // below reaches the model.
    t.store.gate.hold();
    t.model->waking().queueReturnDates({cue}, t.clock.now());
    // Meanwhile the note was edited (an update queued before the return date ran).
    Continuation edited = cue;
    edited.payload = ContinuationPayload::note(QStringLiteral("edited"));
    t.model->cues().upsertContinuation(edited);
    t.store.gate.release();
    t.settle();
    // The single update is the return date's: upsertContinuation changes the model's cue without
    // writing to the store.
    ASSERT_EQ(t.store.updates.size(), 1);
    // The write carries the edited text although queueReturnDates was handed the older copy, so
    // the cue has to be looked up when the write runs. Writing the copy would undo the edit.
    // updatedAt stays empty because a return is not an edit.
    EXPECT_EQ(t.store.updates.first().payload, edited.payload);
    EXPECT_EQ(t.store.updates.first().updatedAt, std::nullopt);
    EXPECT_TRUE(t.store.updates.first().returnedAt.has_value());
}

TEST(CueWaking, AReturnDateIsSkippedForACueDoneMeanwhileAndReportsAFailure)
{
    Controller t;
    const Continuation cue = noteAt(editor);
    const Continuation other = noteAt(editor, 90);
    t.load({cue, other});
    t.store.gate.hold();
    t.model->waking().queueReturnDates({cue, other}, t.clock.now());
    Continuation done = cue;
    done.completedAt = t.clock.now();
    t.model->cues().upsertContinuation(done);
    // Set while the gate is still held, so the write for other is the one that meets the error.
    // The store lists the attempt in updates all the same.
    t.store.updateError = StorageError(RepositoryError::invalidDate());
    t.store.gate.release();
    t.settle();
    ASSERT_EQ(t.store.updates.size(), 1) << "only the open cue is written";
    EXPECT_EQ(t.store.updates.first().id, other.id);
    ASSERT_TRUE(t.model->cues().operationError().has_value());
    EXPECT_TRUE(t.model->cues().operationError()->english().startsWith(
        "Pinwell could not record this return. Your cue is still saved. "));
    // A failed write leaves no return date on the model's cue either.
    EXPECT_EQ(t.model->cues().continuations().last().returnedAt, std::nullopt);
}

TEST(CueWaking, WithoutReconciliationAReturnedNoteCancelsItsReminder)
{
    // With false the fixture runs without reconciliation, and the cancellation is then seen by cue
    // id in plainNotifications.
    Controller t(false);
    const Continuation cue = noteAt(editor);
    t.load({cue});
    t.model->waking().queueReturnDates({cue}, t.clock.now());
    t.settle();
    EXPECT_EQ(t.plainNotifications.cancelledReminders, QList<QUuid>{cue.id});
}

} // namespace
