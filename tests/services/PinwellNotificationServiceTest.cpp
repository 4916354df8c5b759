/*
 * Checks the service calls that handle one cue at a time, mostly against a fake clock and a fake
 * center whose lists can be seeded and read back. A test builds a cue, awaits the call, then looks
 * at the pending requests, the removals and the returned status. Links that were set aside and
 * note reminders use separate identifiers, so the two kinds can be replaced or removed
 * independently. One test repeats the note path through reconciliation, and the last runs the
 * service over the Freedesktop center with a fake server to see how impossible dates are refused.
 */
#include "Pinwell/services/PinwellNotificationService.h"
#include "Pinwell/services/SystemReminderTransport.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeNotificationCenter.h"
#include "Platform/fake/FakeNotificationServer.h"
#include "Platform/linux/FreedesktopNotificationCenter.h"
#include "ReminderCueFixtures.h"
#include "support/TestSupport.h"
#include "tests/support/EnglishLanguage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::platform;
using pinwell::test::await;
using pinwell::test::cueID;
using pinwell::test::linkCue;
using pinwell::test::noteCue;
using pinwell::test::utc;

namespace {

// Fixture in which the transport and the service share one fake center, so what goes out through
// the transport can be read from the same lists the service works on.
class PinwellNotificationServiceTest : public ::testing::Test {
protected:
    // 10:00 UTC is 11:00 in Berlin in January. Time stands still here, so the expected intervals
    // are exact.
    FakeClock clock{utc(2026, 1, 5, 10, 0)};
    FakeNotificationCenter center;
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    test::EnglishLanguage english;
    QTimeZone berlin{"Europe/Berlin"};
    // Declared after the members passed to it, because members are built in declaration order and
    // destroyed in reverse: the center, defaults, clock and language store exist before the
    // service and outlive it.
    PinwellNotificationService service{std::make_unique<SystemReminderTransport>(center),
                                       center,
                                       *defaults,
                                       clock,
                                       english.store,
                                       berlin};
    // The bare id text identifies a link's later notification. The same id behind the prefix
    // identifies a note's reminder, so one cue can never have the two confused.
    const QString uuid1 = "00000001-0000-4000-8000-000000000000";
    const QString note1 = "sandbox-note-reminder-00000001-0000-4000-8000-000000000000";
};

// Takes the cue by value and returns the changed copy, which lets a test build a cue that was set
// aside in one expression.
Continuation setAside(Continuation cue, const QDateTime& until)
{
    cue.snoozedUntil = until;
    return cue;
}

} // namespace

TEST_F(PinwellNotificationServiceTest, laterNotificationAnnouncesTheCueAtItsTime)
{
    auto cue = setAside(linkCue(1, "https://example.com/a"), clock.now().addSecs(90));
    cue.context.applicationName = "Safari";
    // Awaits the result and requires success first, since the lists read below only mean something
    // once the request has been accepted.
    ASSERT_TRUE(await(service.scheduleLaterNotification(cue)).isOk());

    ASSERT_EQ(center.pendingList.size(), 1u);
    const NotificationRequest& request = center.pendingList[0];
    EXPECT_EQ(request.identifier, uuid1);
    EXPECT_EQ(request.content.title, "Something is waiting in Safari");
    EXPECT_EQ(request.content.subtitle, "");
    EXPECT_EQ(request.content.body, "https://example.com/a");
    EXPECT_EQ(request.content.userInfo, (QJsonObject{{"cueID", uuid1}}));
    // The trigger is a delay counted from the fake clock's present: set aside until 90 seconds
    // from now gives an interval of 90, not a calendar date.
    EXPECT_EQ(request.trigger, NotificationTrigger(TimeIntervalTrigger{90}));
    // The old request is withdrawn even though none was pending, so scheduling needs no check for
    // an earlier one.
    ASSERT_EQ(center.pendingRemovals.size(), 1u);
    EXPECT_EQ(center.pendingRemovals[0], QStringList{uuid1});
}

TEST_F(PinwellNotificationServiceTest, laterNotificationWaitsAtLeastOneSecond)
{
    // 400 ms would be less than one second, so the interval is raised to 1 instead of being
    // rounded down to 0.
    auto cue = setAside(linkCue(1, "x"), clock.now().addMSecs(400));
    ASSERT_TRUE(await(service.scheduleLaterNotification(cue)).isOk());
    ASSERT_EQ(center.pendingList.size(), 1u);
    EXPECT_EQ(center.pendingList[0].trigger, NotificationTrigger(TimeIntervalTrigger{1}));
    // Without an application name the place is "this place"; an empty name stays empty.
    EXPECT_EQ(center.pendingList[0].content.title, "Something is waiting in this place");
    // Same cue and same identifier, now with a name that is present but empty. Only a missing name
    // gets the fallback wording.
    cue.context.applicationName = "";
    ASSERT_TRUE(await(service.scheduleLaterNotification(cue)).isOk());
    EXPECT_EQ(center.pendingList[0].content.title, "Something is waiting in ");
    EXPECT_EQ(center.pendingList.size(), 1u); // scheduling again replaces
}

TEST_F(PinwellNotificationServiceTest, laterNotificationOfAPassedOrDoneCueIsRemoved)
{
    // Four ways to have nothing left to announce: the time is exactly now, it has passed, it was
    // never set, or it lies ahead but the cue is completed. A time equal to now already counts as
    // passed.
    Continuation cases[] = {
        setAside(linkCue(1, "x"), clock.now()),
        setAside(linkCue(1, "x"), clock.now().addSecs(-5)),
        linkCue(1, "x"),
        [&] {
            auto done = setAside(linkCue(1, "x"), clock.now().addSecs(60));
            done.completedAt = clock.now();
            return done;
        }(),
    };
    for (const auto& cue : cases) {
        // Seeds a pending and a shown notification again for each case, because the case before
        // has emptied both lists and an empty list would prove nothing.
        center.pendingList = {{uuid1, {}, TimeIntervalTrigger{5}}};
        center.deliveredList = {{{uuid1, {}, TimeIntervalTrigger{5}}, clock.now()}};
        // Having nothing to schedule is a success, not an error; the call then acts as a removal.
        ASSERT_TRUE(await(service.scheduleLaterNotification(cue)).isOk());
        EXPECT_TRUE(center.pendingList.empty());
        EXPECT_TRUE(center.deliveredList.empty());
        // The fake keeps adding to its removal record across the loop, so the last entry belongs
        // to the current case.
        EXPECT_EQ(center.deliveredRemovals.back(), QStringList{uuid1});
    }
    // Looked at once after the loop: the record of added requests covers the four cases together.
    EXPECT_TRUE(center.added.empty());
}

TEST_F(PinwellNotificationServiceTest, noteReminderFiresAtTheStartOfItsMinuteInTheUsersZone)
{
    // 10:15:40 Berlin time on the 6th.
    const auto cue = noteCue(1, "  Call Anna about the <draft>  ", utc(2026, 1, 6, 9, 15, 40));
    ASSERT_TRUE(await(service.scheduleNoteReminder(cue)).isOk());
    ASSERT_EQ(center.pendingList.size(), 1u);
    const NotificationRequest& request = center.pendingList[0];
    EXPECT_EQ(request.identifier, note1);
    EXPECT_EQ(request.content.title, "Your note reminder");
    EXPECT_EQ(request.content.body, "  Call Anna about the <draft>  ");
    // The extra key marks a request made by this direct path. Reconciliation writes a reminder
    // date there instead.
    EXPECT_EQ(request.content.userInfo,
              (QJsonObject{{"cueID", uuid1}, {"reminderKind", "note-time"}}));
    // No second is given and the zone is Berlin, so the request means 10:15 on the user's wall
    // clock.
    EXPECT_EQ(request.trigger,
              NotificationTrigger(CalendarTrigger{2026, 1, 6, 10, 15, std::nullopt, berlin}));
    // Resolving the trigger gives 09:15:00 UTC, 40 seconds before the stored 09:15:40. The seconds
    // are dropped, not rounded up.
    EXPECT_EQ(fireDate(request.trigger, clock.now()), utc(2026, 1, 6, 9, 15));
}

// A note's notifications say the note exactly as it was stored, the words its time was read
// from included, whichever path schedules it: nothing is cut, trimmed or joined.
TEST_F(PinwellNotificationServiceTest, aNoteReminderSaysTheNoteExactlyAsStored)
{
    // The samples cover time words at the end and in the middle, outer and doubled spaces, line
    // breaks, a text of 907 characters and a German phrase, so any clean-up or length limit would
    // show.
    const QStringList notes = {
        "Call Anna tomorrow at 9am, then book the train",
        "Call Bob in 2 minutes",
        "  Pack:\nthe charger\nand the  tickets  ",
        QString(900, u'x') + " at 9am",
        "Morgen um 9 Uhr Anna anrufen",
    };
    int index = 0;
    for (const QString& text : notes) {
        SCOPED_TRACE(text.left(60).toStdString());
        // The index is raised first, so the notes get the ids 1 to 5 and no request can be
        // mistaken for the one of the note before. 08:00 UTC is 09:00 in Berlin.
        auto cue = noteCue(++index, text, utc(2026, 1, 6, 8, 0));
        cue.reminderTimeZoneID = QStringLiteral("Europe/Berlin");
        center.pendingList.clear();
        ASSERT_TRUE(await(service.scheduleNoteReminder(cue)).isOk());
        ASSERT_EQ(center.pendingList.size(), 1u);
        EXPECT_EQ(center.pendingList[0].content.body, text);

        // Without this, the request left by the direct path would still be pending, and the check
        // below could read that one instead of the reconciled one.
        center.pendingList.clear();
        await(service.reconcileReminders({cue}, true, clock.now()));
        ASSERT_EQ(center.pendingList.size(), 1u);
        // The two paths use different titles, which shows that this request came from
        // reconciliation.
        EXPECT_EQ(center.pendingList[0].content.title, "Reminder due");
        EXPECT_EQ(center.pendingList[0].content.body, text);
    }
}

TEST_F(PinwellNotificationServiceTest, noteReminderIsCancelledWhenItNoLongerApplies)
{
    // An hour ahead, so in the first four cases the time itself is no reason to cancel; what
    // differs is the state or the payload.
    const QDateTime later = clock.now().addSecs(3600);
    auto returned = noteCue(1, "x", later);
    returned.returnedAt = clock.now();
    auto done = noteCue(1, "x", later);
    done.completedAt = clock.now();
    auto checklist = noteCue(1, "x", later);
    checklist.payload = ContinuationPayload::checklist({});
    auto link = linkCue(1, "https://example.com");
    // A reminder time on a link does not make it a note reminder: the payload decides, not the
    // field.
    link.noteReminderAt = later;
    // The last two cases are a note without a time and one due exactly now. Both count as having
    // nothing to wait for.
    const Continuation cases[] = {
        returned, done, checklist, link, noteCue(1, "x"), noteCue(1, "x", clock.now())};
    for (const auto& cue : cases) {
        // The leftovers carry the note identifier, the one this path has to clear.
        center.pendingList = {{note1, {}, TimeIntervalTrigger{5}}};
        center.deliveredList = {{{note1, {}, TimeIntervalTrigger{5}}, clock.now()}};
        ASSERT_TRUE(await(service.scheduleNoteReminder(cue)).isOk());
        EXPECT_TRUE(center.pendingList.empty());
        EXPECT_TRUE(center.deliveredList.empty());
    }
    EXPECT_TRUE(center.added.empty());
}

TEST_F(PinwellNotificationServiceTest, aRefusedRequestReachesTheCallerWithThePendingOneGone)
{
    // The fake refuses by identifier, so the failure strikes the request that should replace the
    // pending one.
    center.failures.insert(note1, NotificationError::invalidTrigger);
    center.pendingList = {{note1, {}, TimeIntervalTrigger{5}}};
    const auto status =
        await(service.scheduleNoteReminder(noteCue(1, "x", clock.now().addSecs(600))));
    ASSERT_TRUE(status.isError());
    EXPECT_EQ(status.error(), NotificationError::invalidTrigger);
    // The old request is removed before the new one is offered. If the new one is refused, the cue
    // is left with no request rather than with one for an outdated time.
    EXPECT_TRUE(center.pendingList.empty());
}

TEST_F(PinwellNotificationServiceTest, removalsNameTheRightIdentifiers)
{
    // One call for each identifier of the same cue. The expected lists hold a single identifier
    // per call, so neither call touches the other kind, and both clear pending as well as shown
    // notifications.
    service.removeNotifications(cueID(1));
    service.cancelNoteReminder(cueID(1));
    EXPECT_EQ(center.pendingRemovals, (std::vector<QStringList>{{uuid1}, {note1}}));
    EXPECT_EQ(center.deliveredRemovals, (std::vector<QStringList>{{uuid1}, {note1}}));
}

TEST_F(PinwellNotificationServiceTest, authorizationAnswersWhetherNotificationsCanBeShown)
{
    for (const bool allowed : {true, false}) {
        center.authorized = allowed;
        // An optional keeps "no answer yet" apart from a refusal, which arrives as false.
        std::optional<bool> answer;
        service.requestAuthorization([&](bool granted) { answer = granted; });
        // The callback writes to a local variable by reference, so the test waits for the answer
        // before that variable goes out of scope.
        ASSERT_TRUE(pinwell::test::spinUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, allowed);
    }
}

// A time no clock will reach is refused by the program's notification center, never armed.
TEST(PinwellNotificationServiceOverTheCenter, refusesTimesBeyondAnyRealDate)
{
    // Declared before the center that keeps its file in this directory, so the directory is
    // deleted only after the center is gone.
    QTemporaryDir dir;
    FakeClock clock{utc(2026, 1, 5, 10, 0)};
    FreedesktopNotificationCenter center(std::make_shared<FakeNotificationServer>(), clock,
                                         dir.filePath("Notifications.json"));
    auto defaults = UserDefaults::inMemory();
    const test::EnglishLanguage english;
    PinwellNotificationService service(std::make_unique<SystemReminderTransport>(center), center,
                                       *defaults, clock, english.store, QTimeZone::utc());
    const QDateTime farAway(QDate(30000, 1, 1), QTime(9, 0), Qt::UTC);
    // The year 30000 is a valid date to Qt, so the refusal below cannot be put down to an invalid
    // QDateTime.
    ASSERT_TRUE(farAway.isValid());

    auto later = linkCue(1, "https://example.com");
    later.snoozedUntil = farAway;
    const auto laterStatus = await(service.scheduleLaterNotification(later));
    ASSERT_TRUE(laterStatus.isError());
    EXPECT_EQ(laterStatus.error(), NotificationError::invalidTrigger);

    const auto note = noteCue(2, "x", farAway);
    EXPECT_TRUE(await(service.scheduleNoteReminder(note)).isError());
    // Reconciliation reports the refusal as a state of the cue instead of returning an error for
    // the whole run.
    const auto report =
        pinwell::test::await(service.reconcileReminders({later, note}, true, clock.now()));
    EXPECT_EQ(report.states.value(note.id), ReminderAlertState::failed);
    EXPECT_TRUE(pinwell::test::await(center.pendingRequests()).empty());
    // A leftover timer would mean that the center had armed something despite the refusal.
    EXPECT_EQ(clock.activeTimerCount(), 0);
}
