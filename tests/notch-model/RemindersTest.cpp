// The snooze wake, the reminder refresh and the review of reminders to catch up on.
#include "ControllerFixture.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test::controller;
using namespace std::chrono_literals;

namespace {

Continuation setAsideUntil(const QDateTime& until)
{
    Continuation cue = noteAt(editor);
    cue.snoozedUntil = until;
    return cue;
}

// With the notch hidden, a refresh shows as the tray count of the place in front.
struct SnoozeWake : ::testing::Test {
    SnoozeWake() { t.preferences->setShowNotch(false); }
    void atEditor() { t.observe(editor); }
    int count() const { return t.model->trayCueCount(); }
    Controller t;
    QDateTime nine = t.clock.now();
};

TEST_F(SnoozeWake, NoFutureDateLeavesNoWakeUp)
{
    Continuation done = setAsideUntil(nine.addSecs(600));
    done.completedAt = nine;
    t.load(
        {noteAt(editor), setAsideUntil(nine.addSecs(-60)), reminderNote(nine.addSecs(-60)), done});
    t.model->waking().scheduleSnoozeWake();
    EXPECT_EQ(t.clock.activeTimerCount(), 0);
}

TEST_F(SnoozeWake, TheEarliestDateWakesTheControllerAndTimesTheNext)
{
    t.preferences->setShowNotch(true);
    // Set aside here until 10:00; a note due at 9:30; a note due at 8:00 set aside until 11:00.
    const Continuation aside = setAsideUntil(nine.addSecs(3600));
    const Continuation note = reminderNote(nine.addSecs(1800));
    Continuation movedNote = reminderNote(nine.addSecs(-3600));
    movedNote.snoozedUntil = nine.addSecs(7200);
    t.load({aside, note, movedNote});
    atEditor();
    EXPECT_EQ(t.model->reminder(), std::nullopt);

    const auto shownAfter = [&](std::chrono::seconds wait) {
        t.advance(wait - 1s);
        const bool early = t.model->reminder().has_value() &&
                           t.model->displayState() == NotchDisplayState::peeking;
        t.advance(1s);
        EXPECT_FALSE(early);
        EXPECT_EQ(t.model->displayState(), NotchDisplayState::peeking);
        const auto id = t.model->reminder() ? t.model->reminder()->id : QUuid();
        t.advance(3s); // the peek ends
        return id;
    };
    EXPECT_EQ(shownAfter(1800s), note.id);       // 9:30
    EXPECT_EQ(shownAfter(1800s - 3s), aside.id); // 10:00, back here
    EXPECT_EQ(shownAfter(3600s - 3s), movedNote.id) << "at 11:00, not at 8:00";
    EXPECT_EQ(t.clock.activeTimerCount(), 0) << "no date is left";
}

TEST_F(SnoozeWake, ADateALittleAheadStillWaitsAMoment)
{
    t.clock.advance(0ms);
    const QDateTime soon = t.clock.now().addMSecs(10);
    t.load({setAsideUntil(soon)});
    atEditor();
    EXPECT_EQ(count(), 0);
    t.advance(49ms);
    EXPECT_EQ(count(), 0);
    t.advance(1ms);
    EXPECT_EQ(count(), 1);
}

TEST_F(SnoozeWake, SchedulingAgainLeavesOneWakeUp)
{
    t.load({setAsideUntil(nine.addSecs(60))});
    t.model->waking().scheduleSnoozeWake();
    t.model->waking().scheduleSnoozeWake();
    EXPECT_EQ(t.clock.activeTimerCount(), 1);
}

TEST_F(SnoozeWake, ADateWeeksAheadWakesOnTimeThoughNoTimerCanWaitThatLong)
{
    const QDateTime farAhead = nine.addDays(40); // beyond 24.8 days of milliseconds
    t.load({setAsideUntil(farAhead)});
    atEditor();
    t.advance(std::chrono::hours(24 * 40) - 1s);
    EXPECT_EQ(count(), 0);
    t.advance(1s);
    EXPECT_EQ(count(), 1);
}

TEST(ReminderRefresh, TheReportIsPublishedAndTheQueuedFlagCleared)
{
    Controller t;
    const Continuation cue = reminderNote(t.clock.now().addSecs(600));
    Continuation done = noteAt(editor);
    done.completedAt = t.clock.now();
    t.load({cue, done});
    ASSERT_EQ(t.reminders.reconciled.size(), 1);
    EXPECT_EQ(t.reminders.reconciled.first().size(), 2) << "done cues included";

    t.reminders.report.authorizationAllowed = true;
    t.reminders.report.catchUpIDs = {cue.id};
    t.model->reminders().setNotificationRefreshQueued(true);
    NotchViewModel* vm = t.model.get();
    t.model->cues().enqueueMutation([vm] { return vm->reminders().refreshNotifications(); });
    t.settle();
    EXPECT_FALSE(t.model->reminders().notificationRefreshQueued());
    EXPECT_EQ(t.model->reminders().reminderReport(), t.reminders.report);
}

TEST(ReminderRefresh, ReviewingCatchUpRemovesExactlyThoseReminders)
{
    Controller t;
    const QDateTime now = t.clock.now();
    const Continuation a = reminderNote(now.addSecs(-600));
    const Continuation b = reminderNote(now.addSecs(-300));
    Continuation returned = reminderNote(now.addSecs(-900));
    returned.returnedAt = now;
    const Continuation plain = noteAt(editor);
    t.preferences->setShowNotch(false); // no reminder wake in the notch
    t.reminders.report.catchUpIDs = {a.id, returned.id, b.id, plain.id};
    t.load({a, b, returned, plain});

    QList<QUuid> ids;
    for (const Continuation& cue : t.model->reminders().catchUpReminderCues())
        ids.append(cue.id);
    EXPECT_EQ(ids, (QList<QUuid>{a.id, b.id})) << "in list order, still due, notes only";

    // A refresh already on its way brings the ids back, with a new one.
    t.reminders.gate.hold();
    NotchViewModel* vm = t.model.get();
    t.model->cues().enqueueMutation([vm] { return vm->reminders().reconcileReminders(); });
    t.settle();
    const QUuid fresh = QUuid::createUuid();
    t.reminders.report.catchUpIDs = {a.id, fresh, b.id};

    t.model->reminders().reviewCatchUpReminders();
    EXPECT_TRUE(t.model->reminders().reminderReport().catchUpIDs.isEmpty()) << "cleared at once";
    t.reminders.gate.release();
    t.settle();
    ASSERT_EQ(t.reminders.reviewed.size(), 1);
    EXPECT_EQ(t.reminders.reviewed.first().size(), 2);
    EXPECT_EQ(t.model->reminders().reminderReport().catchUpIDs, QList<QUuid>{fresh});
}

// A missed reminder that the pill shows is returned to there: it is never one to catch up on,
// neither before nor after it peeks. Without peeks it is, and the list says when that changes.
TEST(ReminderRefresh, AReminderThePillShowsIsNeverOneToCatchUpOn)
{
    for (const bool peeks : {true, false}) {
        Controller t;
        t.preferences->setContextPeeks(peeks);
        const Continuation missed = reminderNote(t.clock.now().addSecs(-600));
        t.reminders.report.catchUpIDs = {missed.id};
        QList<int> listed;
        QObject::connect(&t.model->reminders(), &CueReminders::catchUpRemindersChanged,
                         &t.model->reminders(),
                         [&] { listed << int(t.model->reminders().catchUpReminderCues().size()); });
        t.load({missed});
        ASSERT_FALSE(listed.isEmpty()) << peeks;
        EXPECT_EQ(listed.count(1), peeks ? 0 : listed.size()) << peeks;
        EXPECT_EQ(t.model->reminders().catchUpReminderCues().size(), peeks ? 0 : 1) << peeks;
        if (peeks)
            continue;
        // Peeks turned on: the reminder is the pill's to show from that moment.
        listed.clear();
        t.preferences->setContextPeeks(true);
        EXPECT_EQ(listed, QList<int>{0});
    }
}

} // namespace

// The reminders built alone over the cue operations: refreshes asked for while one waits on the
// chain make no second one.
TEST(CueRemindersAlone, refreshesAskedForWhileOneWaitsAreOne)
{
    Controller t;
    t.load({reminderNote(t.clock.now().addSecs(600))});
    CueReminders reminders(CueReminders::Services{
        .cues = t.model->cues(), .notificationService = t.reminders, .waking = t.model->waking()});
    t.reminders.reconciled.clear();
    t.reminders.report.authorizationAllowed = true;

    reminders.queueNotificationRefresh();
    reminders.queueNotificationRefresh();
    EXPECT_TRUE(reminders.notificationRefreshQueued());
    t.settle();
    EXPECT_EQ(t.reminders.reconciled.size(), 1);
    EXPECT_FALSE(reminders.notificationRefreshQueued());
    EXPECT_EQ(reminders.reminderReport(), t.reminders.report);

    reminders.queueNotificationRefresh();
    t.settle();
    EXPECT_EQ(t.reminders.reconciled.size(), 2);
}
