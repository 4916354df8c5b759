// Done, Later, Waiting, checklist steps and note edits on saved cues, and what follows them.
#include "CueTestModel.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;
using Call = FlakyRepository::Call;

namespace {

// `skipped` has three states: unset, false and true. Tests compare them exactly, so unset and
// false are not interchangeable.
ChecklistItem step(const QString& text, bool complete = false,
                   std::optional<bool> skipped = std::nullopt)
{
    ChecklistItem item;
    item.text = text;
    item.isComplete = complete;
    item.skipped = skipped;
    return item;
}

// The cue must hold a checklist, as the payload is dereferenced unchecked. The reference points
// into the cue, so the cue has to outlive it.
const QList<ChecklistItem>& itemsOf(const Continuation& cue)
{
    return cue.payload.as<ContinuationPayload::Checklist>()->items;
}

// Three notes whose reminders came due at 8:00, 8:10 and 8:20.
QList<Continuation> threeDueReminders(CueTestModel& t)
{
    QList<Continuation> due;
    for (int i = 0; i < 3; ++i) {
        // Created at 7:00, 7:01 and 7:02, so the order of creation matches the order in which the
        // reminders fall due.
        Continuation timed = note(QString("Reminder %1").arg(i), utc(2026, 1, 5, 7, i));
        timed.noteReminderAt = utc(2026, 1, 5, 8, 10 * i);
        due.append(t.seed(timed));
    }
    return due;
}

// Looks the cue up in the file rather than in the controller's list, so a test can check the two
// apart.
const Continuation* storedCue(FlakyRepository& repository, const QUuid& id)
{
    // Static so that the returned pointer outlives the call. The next call replaces the list, so
    // earlier pointers must not be used after it.
    static QList<Continuation> stored;
    stored = repository.stored();
    for (const Continuation& cue : stored)
        if (cue.id == id)
            return &cue;
    return nullptr;
}

} // namespace

TEST(CueUpdates, doneIsStoredListedAndTakesTheCuesNotificationsAlong)
{
    // Plain alerts put the recording scheduler behind the controller, which lets the removals
    // below be checked.
    CueTestModel t(CueTestModel::Storage::recovering, CueTestModel::Alerts::plain);
    const Continuation cue = t.seed(note("Call back", utc(2026, 1, 5, 8, 0)));
    t.model->cues().markDone(cue.id);
    // Checked before draining: the busy mark is set inside `markDone` itself, not when the queued
    // write gets its turn.
    EXPECT_TRUE(t.model->cues().busyContinuationIDs().contains(cue.id));
    t.drain();

    ASSERT_TRUE(t.listed(cue.id));
    // The fake clock stands still here, so the stamps can be compared for exact equality.
    EXPECT_EQ(t.listed(cue.id)->completedAt, t.now());
    EXPECT_EQ(t.listed(cue.id)->updatedAt, t.now());
    EXPECT_EQ(storedCue(t.repository, cue.id)->completedAt, t.now());
    // Both kinds of notification are withdrawn, once each, though this note had neither a Later
    // time nor a reminder.
    EXPECT_EQ(t.scheduler.laterRemovals, QList<QUuid>{cue.id});
    EXPECT_EQ(t.scheduler.reminderRemovals, QList<QUuid>{cue.id});
    EXPECT_FALSE(t.model->cues().busyContinuationIDs().contains(cue.id));
    EXPECT_EQ(t.model->cues().operationError(), std::nullopt);
}

TEST(CueUpdates, aRefusedWriteChangesNeitherTheFileNorTheListAndSaysSoInTheUsersLanguage)
{
    CueTestModel t;
    const Continuation cue = t.seed(note("Call back", utc(2026, 1, 5, 8, 0)));
    // The wrapper fails the call before it reaches the real repository, so the file keeps the cue
    // as seeded.
    t.repository.failing.insert(Call::update);
    std::optional<bool> told;
    t.model->cues().updateNote(cue.id, "Call back tomorrow", [&](bool stored) { told = stored; });
    t.drain();

    // The message is two texts, each looked up on its own and joined by a space, so each has its
    // own pair of marks.
    EXPECT_EQ(shownError(t.model->cues()), looked("Pinwell could not update this note.") + " " +
                                               looked("Your previous cue is still saved."));
    EXPECT_EQ(told, false);
    // The whole cue is compared, so a changed `updatedAt` would fail this just as a changed text
    // would.
    EXPECT_EQ(*t.listed(cue.id), cue);
    EXPECT_EQ(*storedCue(t.repository, cue.id), cue);
    EXPECT_TRUE(t.model->cues().busyContinuationIDs().isEmpty());

    // The next operation clears the banner when it starts.
    t.repository.failing.clear();
    t.model->cues().markDone(cue.id);
    // There is no drain in between, so the old error has to be gone by the time `markDone`
    // returns.
    EXPECT_EQ(t.model->cues().operationError(), std::nullopt);
}

TEST(CueUpdates, anUpdateOfACueGoneMeanwhileSaysSoAndTellsTheCallerFalse)
{
    CueTestModel t;
    const Continuation cue = t.seed(note("Call back", utc(2026, 1, 5, 8, 0)));
    std::optional<bool> told;
    // Three mutations are queued before any is waited for: this edit, the deletion and the Done
    // mark. They are accepted although the cue is already busy.
    t.model->cues().updateNote(cue.id, "changed", [&](bool stored) { told = stored; });
    t.model->cues().markBusy(cue.id);
    t.model->cues().enqueueMutation([&t, id = cue.id] { return t.model->cues().deleteCue(id); });
    t.model->cues().markDone(cue.id); // queued behind the deletion
    t.drain();

    // The edit ran ahead of the deletion and was stored, so its callback got true. Only the Done
    // mark finds the cue missing, and that sets the error below.
    EXPECT_EQ(told, true);
    EXPECT_EQ(t.model->cues().operationError(), "This cue is no longer available.");
    EXPECT_EQ(t.listed(cue.id), nullptr);
    // The id is freed even though the last operation found no cue to work on.
    EXPECT_TRUE(t.model->cues().busyContinuationIDs().isEmpty());
}

TEST(CueUpdates, queuedEditsOfOneCueRunInOrderAndKeepItBusyUntilTheLastEnds)
{
    CueTestModel t;
    const Continuation cue =
        t.seed(checklist({step("Pack"), step("Label")}, utc(2026, 1, 5, 8, 0)));
    const QUuid pack = itemsOf(cue)[0].id;
    // Held before the first edit is queued, so its update stops at the gate and both edits are
    // pending at once.
    t.repository.gate.hold();
    t.model->cues().toggleChecklistItem(cue.id, pack);
    t.model->cues().toggleChecklistItemSkipped(cue.id, pack);
    // One waiter, not two: the second edit stays in the chain and does not reach the repository
    // while the first is unfinished.
    ASSERT_TRUE(spinUntil([&] { return t.repository.gate.waitingCount() == 1; }));
    t.repository.gate.release();
    // Calls are logged before they wait, so the second entry shows that the first edit has ended
    // and the next has arrived at the gate.
    ASSERT_TRUE(spinUntil([&] { return t.repository.calls.size() == 2; }));
    // The first edit is written; the second waits on the held repository.
    EXPECT_TRUE(itemsOf(*t.listed(cue.id))[0].isComplete);
    // The first edit has finished, yet the cue is still busy: one edit ending must not drop the
    // mark while another is queued.
    EXPECT_TRUE(t.model->cues().busyContinuationIDs().contains(cue.id));
    // This lets the second update through; draining with it still held could not finish.
    t.repository.gate.release();
    t.drain();

    const ChecklistItem& item = itemsOf(*storedCue(t.repository, cue.id))[0];
    // The tick made the step complete; the skip that followed took the tick away and set `skipped`
    // to true.
    EXPECT_FALSE(item.isComplete);
    EXPECT_EQ(item.skipped, true);
    EXPECT_TRUE(t.model->cues().busyContinuationIDs().isEmpty());
}

TEST(CueUpdates, checklistStepsTickAndSkip)
{
    struct Case {
        const char* name;
        ChecklistItem before;
        bool skip;
        bool complete;
        std::optional<bool> skipped;
    };
    // Ticked and skipped exclude each other, so setting one clears the other. Taking a skip back
    // leaves `skipped` unset, not false, while a step that starts as false counts as not skipped
    // and becomes true.
    const QList<Case> cases = {
        {"tick an open step", step("a"), false, true, std::nullopt},
        {"tick clears a skip", step("a", false, true), false, true, std::nullopt},
        {"untick", step("a", true), false, false, std::nullopt},
        {"skip an open step", step("a"), true, false, true},
        {"skip a ticked step", step("a", true), true, false, true},
        {"skip marked false", step("a", false, false), true, false, true},
        {"skip again clears it", step("a", false, true), true, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CueTestModel t;
        // The step is copied into the cue with its id, so `c.before.id` still finds it after
        // seeding.
        const Continuation cue = t.seed(checklist({c.before, step("b")}, utc(2026, 1, 5, 8, 0)));
        if (c.skip)
            t.model->cues().toggleChecklistItemSkipped(cue.id, c.before.id);
        else
            t.model->cues().toggleChecklistItem(cue.id, c.before.id);
        t.drain();
        const QList<ChecklistItem>& items = itemsOf(*t.listed(cue.id));
        EXPECT_EQ(items[0].isComplete, c.complete);
        EXPECT_EQ(items[0].skipped, c.skipped);
        // The neighbouring step is compared whole, to show that only the addressed one was
        // touched.
        EXPECT_EQ(items[1], itemsOf(cue)[1]);
    }
}

TEST(CueUpdates, anUnknownStepStillRewritesTheCue)
{
    CueTestModel t;
    const Continuation cue = t.seed(checklist({step("a")}, utc(2026, 1, 5, 8, 0)));
    // Moves the clock on before the edit, so that the stamp checked below belongs to this rewrite
    // and not to the time of seeding.
    t.advance(std::chrono::minutes(3));
    t.model->cues().toggleChecklistItem(cue.id, QUuid::createUuid());
    t.drain();
    // No step has the random id, so the items stay equal; the write still happens and shows only
    // in `updatedAt`.
    EXPECT_EQ(itemsOf(*t.listed(cue.id)), itemsOf(cue));
    EXPECT_EQ(storedCue(t.repository, cue.id)->updatedAt, t.now());
}

TEST(CueUpdates, laterNeedsATimeAtLeastThirtySecondsAheadThatACueCanHold)
{
    struct Case {
        const char* name;
        // A function rather than a date, because the time to count from is known only once the
        // case has its own model.
        std::function<QDateTime(QDateTime)> until;
        bool accepted;
    };
    // The limit is inclusive: 29,900 ms ahead is 100 ms short and refused, exactly 30 s is taken.
    // An invalid date, a past one and one in the year 10000 are refused with the same message,
    // while the last day of 9999 still passes.
    const QList<Case> cases = {
        {"29.9 seconds", [](QDateTime now) { return now.addMSecs(29'900); }, false},
        {"30 seconds", [](QDateTime now) { return now.addSecs(30); }, true},
        {"in the past", [](QDateTime now) { return now.addDays(-1); }, false},
        {"no date", [](QDateTime) { return QDateTime(); }, false},
        {"beyond the year 9999", [](QDateTime) { return utc(10000, 1, 1, 0, 0); }, false},
        {"late in 9999", [](QDateTime) { return utc(9999, 12, 31, 12, 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CueTestModel t;
        const Continuation cue = t.seed(note("Later", utc(2026, 1, 5, 8, 0)));
        const QDateTime until = c.until(t.now());
        t.model->cues().setAside(cue.id, until);
        t.drain();
        if (c.accepted) {
            EXPECT_EQ(t.model->cues().operationError(), std::nullopt);
            EXPECT_EQ(storedCue(t.repository, cue.id)->snoozedUntil, until);
        } else {
            EXPECT_EQ(t.model->cues().operationError(),
                      "Choose a time at least 30 seconds from now.");
            // The refusal comes before any storage call. Seeding does not go through the log, so
            // it must be empty here.
            EXPECT_TRUE(t.repository.calls.isEmpty());
            EXPECT_EQ(t.listed(cue.id)->snoozedUntil, std::nullopt);
        }
    }
}

TEST(CueUpdates, laterReplacesOnlyTheLaterNotificationWhenNotificationsAreOn)
{
    // With notifications off, the old Later notification is still withdrawn; only the scheduling
    // of a new one depends on the switch.
    for (const bool switchedOn : {true, false}) {
        SCOPED_TRACE(switchedOn);
        CueTestModel t(CueTestModel::Storage::recovering, CueTestModel::Alerts::plain);
        t.preferences->setSystemNotifications(switchedOn);
        Continuation done = note("Later", utc(2026, 1, 5, 8, 0));
        // Starting from a done cue shows that setting it aside also reopens it.
        done.completedAt = utc(2026, 1, 5, 8, 30);
        const Continuation cue = t.seed(done);
        t.model->cues().setAside(cue.id, t.now().addSecs(3600));
        t.drain();

        EXPECT_EQ(t.listed(cue.id)->completedAt, std::nullopt);
        EXPECT_EQ(t.scheduler.laterRemovals, QList<QUuid>{cue.id});
        // A Later time must not disturb the note's own reminder, which is cancelled through a
        // separate call.
        EXPECT_TRUE(t.scheduler.reminderRemovals.isEmpty());
        EXPECT_EQ(t.scheduler.laterScheduled.size(), switchedOn ? 1 : 0);
    }
}

TEST(CueUpdates, aLaterNotificationThatCannotBeScheduledLeavesTheCueSetAside)
{
    CueTestModel t(CueTestModel::Storage::recovering, CueTestModel::Alerts::plain);
    t.preferences->setSystemNotifications(true);
    // Only the scheduling is set to fail; storage works, so the cue can be written and the
    // notification still refused.
    t.scheduler.failure = platform::NotificationError::invalidTrigger;
    const Continuation cue = t.seed(note("Later", utc(2026, 1, 5, 8, 0)));
    const QDateTime until = t.now().addSecs(3600);
    t.model->cues().setAside(cue.id, until);
    t.drain();

    EXPECT_EQ(shownError(t.model->cues()),
              lookedMessage("The cue is set to Later, but its desktop notification could not be "
                            "scheduled. It will still wait until that time. {0}",
                            platform::message(platform::NotificationError::invalidTrigger)));
    // The write is not rolled back when the notification fails: the cue keeps its Later time and
    // the user sees only the message.
    EXPECT_EQ(storedCue(t.repository, cue.id)->snoozedUntil, until);
}

TEST(CueUpdates, laterWithAReconcilingServiceSchedulesThroughTheReconciliation)
{
    CueTestModel t;
    t.preferences->setSystemNotifications(true);
    const Continuation cue = t.seed(note("Later", utc(2026, 1, 5, 8, 0)));
    t.model->cues().setAside(cue.id, t.now().addSecs(3600));
    t.drain();
    ASSERT_TRUE(t.listed(cue.id)->snoozedUntil);
    // The recording scheduler is not in use here, so the evidence is in the fake center, where the
    // request is filed under the cue's id as text. It has to be there by the time the chain has
    // drained.
    EXPECT_TRUE(t.center.pending(uuidText(cue.id)));
}

TEST(CueUpdates, waitingReopensOnlyADoneCue)
{
    CueTestModel t;
    const Continuation open = t.seed(note("Open", utc(2026, 1, 5, 8, 0)));
    t.model->cues().markWaiting(open.id);
    // For an open cue the call returns without a busy mark and, as the empty log shows after
    // draining, without a write.
    EXPECT_TRUE(t.model->cues().busyContinuationIDs().isEmpty());
    t.drain();
    EXPECT_TRUE(t.repository.calls.isEmpty());

    Continuation done = note("Done", utc(2026, 1, 5, 8, 1));
    done.completedAt = utc(2026, 1, 5, 8, 30);
    // A done cue may still carry a Later time. Reopening has to clear both fields, or the cue
    // would go on waiting for that time.
    done.snoozedUntil = utc(2026, 1, 6, 8, 30);
    t.seed(done);
    t.model->cues().markWaiting(done.id);
    t.drain();
    EXPECT_EQ(t.listed(done.id)->completedAt, std::nullopt);
    EXPECT_EQ(t.listed(done.id)->snoozedUntil, std::nullopt);
}

TEST(CueUpdates, waitingOnADueReminderStampsTheReturnAndKeepsTheReminderFromPeekingAgain)
{
    // Covers a cue that never returned and ones with an early and a late return stamp.
    for (const auto& returned : {std::optional<QDateTime>(), std::optional(utc(2026, 1, 5, 8, 5)),
                                 std::optional(utc(2026, 1, 5, 10, 0))}) {
        SCOPED_TRACE(returned ? returned->toString(Qt::ISODate).toStdString() : "never");
        CueTestModel t;
        Continuation done = note("Pay the rent", utc(2026, 1, 5, 7, 0));
        done.noteReminderAt = utc(2026, 1, 5, 8, 0);
        done.completedAt = utc(2026, 1, 5, 8, 30);
        done.returnedAt = returned;
        t.seed(done);
        t.model->cues().markWaiting(done.id);
        t.drain();

        const Continuation* reopened = t.listed(done.id);
        // The return stamp does not move backwards: one later than the clock is kept, a missing or
        // earlier one becomes the current time.
        EXPECT_EQ(reopened->returnedAt, returned && *returned > t.now() ? *returned : t.now());
        // The key is taken from the cue as seeded and still matches after reopening, so it does
        // not change with completion or return. The review is noted in two places: the
        // controller's peek keys and the service's ledger.
        EXPECT_TRUE(t.model->waking().timedPeekKeys().contains(*ReminderReport::deliveryKey(done)));
        EXPECT_EQ(t.reconcilingService->deliveryLedger().value(*ReminderReport::deliveryKey(done)),
                  "reviewed");
        // The reopened cue counts as present where it is: it does not wake here at once.
        const auto visit = t.model->waking().visits().visit(done.id);
        ASSERT_TRUE(visit);
        EXPECT_TRUE(visit->presented);
    }
}

TEST(CueUpdates, stepsOfAChecklistSetAsideIntoTheFutureRescheduleItsLaterNotification)
{
    struct Case {
        const char* name;
        std::optional<qint64> snoozedFromNow;
        bool done;
        bool rescheduled;
    };
    // Rescheduling needs a Later time that is still ahead and a cue that is not done. The last
    // case has a time an hour ahead, so only its being done rules it out.
    const QList<Case> cases = {
        {"set aside into the future", 3600, false, true},
        {"set aside time passed", -60, false, false},
        {"not set aside", std::nullopt, false, false},
        {"done", 3600, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CueTestModel t(CueTestModel::Storage::recovering, CueTestModel::Alerts::plain);
        t.preferences->setSystemNotifications(true);
        Continuation list = checklist({step("a")}, utc(2026, 1, 5, 8, 0));
        if (c.snoozedFromNow)
            list.snoozedUntil = t.now().addSecs(*c.snoozedFromNow);
        if (c.done)
            list.completedAt = utc(2026, 1, 5, 8, 30);
        t.seed(list);
        t.model->cues().toggleChecklistItem(list.id, itemsOf(list)[0].id);
        t.drain();
        // Removal and scheduling go together: both happen once or neither does, so a notification
        // is not withdrawn without a replacement.
        EXPECT_EQ(t.scheduler.laterRemovals.size(), c.rescheduled ? 1 : 0);
        EXPECT_EQ(t.scheduler.laterScheduled.size(), c.rescheduled ? 1 : 0);
    }
}

TEST(CueUpdates, aChecklistWhoseNotificationCannotBeRescheduledIsStillSaved)
{
    CueTestModel t(CueTestModel::Storage::recovering, CueTestModel::Alerts::plain);
    t.preferences->setSystemNotifications(true);
    t.scheduler.failure = platform::NotificationError::invalidTrigger;
    Continuation list = checklist({step("a")}, utc(2026, 1, 5, 8, 0));
    list.snoozedUntil = t.now().addSecs(3600);
    t.seed(list);
    t.model->cues().toggleChecklistItem(list.id, itemsOf(list)[0].id);
    t.drain();
    EXPECT_EQ(shownError(t.model->cues()),
              lookedMessage("The checklist is saved, but its desktop notification could not be "
                            "updated. {0}",
                            platform::message(platform::NotificationError::invalidTrigger)));
    // Read from the file: the tick was stored and survives the failed rescheduling.
    EXPECT_TRUE(itemsOf(*storedCue(t.repository, list.id))[0].isComplete);
}

TEST(CueUpdates, noteEditsAreRefusedBeforeAnythingIsQueued)
{
    CueTestModel t;
    const Continuation text = t.seed(note("Call back", utc(2026, 1, 5, 8, 0)));
    const Continuation list = t.seed(checklist({step("a")}, utc(2026, 1, 5, 8, 1)));
    struct Case {
        const char* name;
        QUuid id;
        QString text;
        std::optional<QString> error;
    };
    // A checklist and an unknown id get the same message, since neither has a note to edit; text
    // made only of spaces, tabs and line breaks counts as blank.
    const QList<Case> cases = {
        {"blank text", text.id, " \n\t ", "Write something before saving this note."},
        {"not a note", list.id, "text", "This note is no longer available."},
        {"no such cue", QUuid::createUuid(), "text", "This note is no longer available."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<bool> told;
        t.model->cues().updateNote(c.id, c.text, [&](bool stored) { told = stored; });
        // The callback has already run when `updateNote` returns; nothing is drained in this loop.
        EXPECT_EQ(told, false);
        EXPECT_EQ(t.model->cues().operationError(), c.error);
        EXPECT_TRUE(t.model->cues().busyContinuationIDs().isEmpty());
    }

    // A busy note is left alone without a message.
    t.model->cues().setOperationError(std::nullopt);
    t.model->cues().markBusy(text.id);
    std::optional<bool> told;
    t.model->cues().updateNote(text.id, "new", [&](bool stored) { told = stored; });
    EXPECT_EQ(told, false);
    // The error left by the loop was cleared before this attempt, so an empty one here shows that
    // a busy note is refused silently.
    EXPECT_EQ(t.model->cues().operationError(), std::nullopt);
    t.drain();
    // Covers the three refused edits and the busy one together: none of them reached the
    // repository.
    EXPECT_TRUE(t.repository.calls.isEmpty());
}

TEST(CueUpdates, aNoteEditKeepsTheTextAsTypedAndLeavesADoneNotesNotificationsAlone)
{
    CueTestModel t(CueTestModel::Storage::recovering, CueTestModel::Alerts::plain);
    t.preferences->setSystemNotifications(true);
    Continuation done = note("Call back", utc(2026, 1, 5, 8, 0));
    done.completedAt = utc(2026, 1, 5, 8, 30);
    // Notifications are on and the reminder is an hour ahead, so being done is the only thing that
    // keeps it from being scheduled again.
    done.noteReminderAt = t.now().addSecs(3600);
    t.seed(done);
    std::optional<bool> told;
    t.model->cues().updateNote(done.id, " Call back \n", [&](bool stored) { told = stored; });
    t.drain();
    EXPECT_EQ(told, true);
    // The spaces and the line break are stored as typed; the blank check refuses a text but does
    // not trim one.
    EXPECT_EQ(storedCue(t.repository, done.id)->payload,
              ContinuationPayload::note(" Call back \n"));
    EXPECT_TRUE(t.scheduler.remindersScheduled.isEmpty());
    EXPECT_TRUE(t.scheduler.reminderRemovals.isEmpty());
}

TEST(CueUpdates, aNoteEditReschedulesItsReminderAndSaysWhenThatFails)
{
    CueTestModel t(CueTestModel::Storage::recovering, CueTestModel::Alerts::plain);
    t.preferences->setSystemNotifications(true);
    Continuation timed = note("Call back", utc(2026, 1, 5, 8, 0));
    timed.noteReminderAt = t.now().addSecs(3600);
    t.seed(timed);
    t.model->cues().updateNote(timed.id, "Call back at ten");
    t.drain();
    ASSERT_EQ(t.scheduler.remindersScheduled.size(), 1);
    // The scheduler must receive the cue as edited; passing the old one would leave the former
    // text in the reminder.
    EXPECT_EQ(t.scheduler.remindersScheduled[0].payload,
              ContinuationPayload::note("Call back at ten"));
    EXPECT_EQ(t.scheduler.reminderRemovals, QList<QUuid>{timed.id});

    // Set only now, so the first edit shows the normal path and the second the refusal, on the
    // same note.
    t.scheduler.failure = platform::NotificationError::invalidTrigger;
    t.model->cues().updateNote(timed.id, "Call back at eleven");
    t.drain();
    // Unlike the Later message, this one carries no reason, so a single looked-up text is
    // expected.
    EXPECT_EQ(shownError(t.model->cues()),
              looked("The cue is saved, but its reminder notification could not be updated."));
    EXPECT_EQ(storedCue(t.repository, timed.id)->payload,
              ContinuationPayload::note("Call back at eleven"));
}

TEST(CueUpdates, onlyADoneChecklistWithStepsIsOfferedForReuse)
{
    // The copies below each change one condition of this reusable cue, so each refusal has a
    // single cause.
    Continuation done = checklist({step("a")}, utc(2026, 1, 5, 8, 0));
    done.completedAt = utc(2026, 1, 5, 9, 0);
    Continuation empty = done;
    empty.payload = ContinuationPayload::checklist({});
    Continuation open = done;
    open.completedAt = std::nullopt;
    Continuation doneNote = note("a", utc(2026, 1, 5, 8, 0));
    doneNote.completedAt = utc(2026, 1, 5, 9, 0);
    EXPECT_TRUE(CueOperations::isReusableChecklist(done));
    EXPECT_FALSE(CueOperations::isReusableChecklist(empty));
    EXPECT_FALSE(CueOperations::isReusableChecklist(open));
    EXPECT_FALSE(CueOperations::isReusableChecklist(doneNote));
}

TEST(CueUpdates, doneMovesTheReminderCardToTheWokenCueInItsPlaceOrRestsTheNotch)
{
    CueTestModel t;
    const QList<Continuation> woken = threeDueReminders(t);
    // Has no reminder time, so it is not woken and stays out of the presented cues.
    const Continuation other = t.seed(note("Not woken", utc(2026, 1, 5, 7, 30)));
    ASSERT_TRUE(t.model->pillWaking().wakeDueReminders());
    t.drain();
    // The woken cues are presented in the order their reminders fell due.
    ASSERT_EQ(t.model->presentedCueIDs(), (QList<QUuid>{woken[0].id, woken[1].id, woken[2].id}));
    // Puts the card on the middle cue, at position 1, so there is a neighbour on either side.
    t.model->pillWaking().showReminder(*t.listed(woken[1].id));

    // A cue that is not on the card only leaves the woken cues.
    t.model->cues().markDone(other.id);
    t.model->cues().markDone(woken[0].id);
    t.drain();
    // The card follows its cue, not its position: with the first cue gone, the shown one moves
    // from position 1 to 0 and stays on the card.
    EXPECT_EQ(t.model->reminder()->id, woken[1].id);
    EXPECT_EQ(t.model->presentedCueIDs(), (QList<QUuid>{woken[1].id, woken[2].id}));

    // The card's cue at position 0 gives way to the one that takes its place ...
    t.model->cues().markDone(woken[1].id);
    t.drain();
    // Position 0 of the two remaining cues was removed, so the next one slides into position 0 and
    // takes over the card.
    EXPECT_EQ(t.model->reminder()->id, woken[2].id);
    EXPECT_EQ(t.model->state(), NotchState{NotchState::Reminder{woken[2].id}});

    // ... and the last one rests the notch.
    t.model->cues().markDone(woken[2].id);
    t.drain();
    // With no woken cue left, the card, the presented list, the state and the context match all
    // have to be reset; a leftover in any of them would keep part of the finished reminder alive.
    EXPECT_EQ(t.model->reminder(), std::nullopt);
    EXPECT_TRUE(t.model->presentedCueIDs().isEmpty());
    EXPECT_EQ(t.model->state().kind(), NotchState::Kind::sleeping);
    EXPECT_EQ(t.model->contextMatch(), ContextMatch::noMatch());
}

TEST(CueUpdates, aCardShowingTheLastWokenCueMovesToTheNewLastOne)
{
    CueTestModel t;
    const QList<Continuation> woken = threeDueReminders(t);
    ASSERT_TRUE(t.model->pillWaking().wakeDueReminders());
    t.drain();
    t.model->pillWaking().showReminder(*t.listed(woken[2].id));
    // Setting a cue aside takes it off the card just as Done does.
    t.model->cues().setAside(woken[2].id, t.now().addSecs(3600));
    t.drain();
    // Position 2 no longer exists in a list of two, so the card falls back to position 1, the new
    // last cue, instead of resting the notch.
    EXPECT_EQ(t.model->reminder()->id, woken[1].id);
    EXPECT_EQ(t.model->presentedCueIDs(), (QList<QUuid>{woken[0].id, woken[1].id}));
}
