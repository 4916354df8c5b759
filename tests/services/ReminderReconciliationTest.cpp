/*
 * Checks how one reconciliation brings the pending and shown notifications in line with a list of
 * cues. A test sets up cues, seeds or delivers notifications, moves the fake clock and then reads
 * the report, the center's lists and the ledger kept in the user defaults. The ledger remembers
 * which occurrences were delivered or reviewed, and so outlives both the shown notifications and
 * the service object. Several tests reconcile more than once, because what matters is how a run
 * treats the results of the run before.
 */
#include "Pinwell/services/PinwellNotificationService.h"
#include "Pinwell/services/ReminderTexts.h"
#include "Pinwell/services/SystemReminderTransport.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeNotificationCenter.h"
#include "ReminderCueFixtures.h"
#include "support/TestSupport.h"
#include "tests/support/EnglishLanguage.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::platform;
using pinwell::test::await;
using pinwell::test::cueID;
using pinwell::test::linkCue;
using pinwell::test::noteCue;
using pinwell::test::utc;
using State = ReminderAlertState;

namespace {

// Fixture that holds the service by pointer, so a test can replace it while the center and the
// stored defaults stay as they are.
class ReminderReconciliationTest : public ::testing::Test {
protected:
    // Passes the fake clock's time as the present, so a test makes time pass by advancing the
    // clock between calls.
    ReminderReport reconcile(const QList<Continuation>& cues, bool switchedOn = true)
    {
        return await(service->reconcileReminders(cues, switchedOn, clock.now()));
    }
    // QUuid writes lower case, while the identifiers are expected in upper case.
    static QString uuid(int n) { return cueID(n).toString(QUuid::WithoutBraces).toUpper(); }
    static QString noteID(int n) { return "sandbox-note-reminder-" + uuid(n); }
    // Only for notes with a time: other cues have no key, and the optional is dereferenced
    // unchecked.
    static QString key(const Continuation& cue) { return *ReminderReport::deliveryKey(cue); }
    // A new service over the same center and defaults finds the earlier requests and ledger, much
    // as after a restart. No zone means that the system's zone is followed.
    std::unique_ptr<PinwellNotificationService> makeService(std::optional<QTimeZone> zone)
    {
        return std::make_unique<PinwellNotificationService>(
            std::make_unique<SystemReminderTransport>(center), center, *defaults, clock,
            english.store, zone);
    }
    // What the center shows for a request that fired at `at`.
    void deliver(const QString& identifier, const QDateTime& at)
    {
        ASSERT_TRUE(center.deliver(identifier, at)) << identifier.toStdString();
    }

    FakeClock clock{utc(2026, 1, 5, 10, 0)};
    FakeNotificationCenter center;
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    test::EnglishLanguage english;
    QTimeZone berlin{"Europe/Berlin"};
    // Stays last: building it uses the members above, and it is destroyed before them.
    std::unique_ptr<PinwellNotificationService> service = makeService(berlin);
};

} // namespace

TEST_F(ReminderReconciliationTest, aFutureReminderIsScheduledOnceWithItsFullRequest)
{
    // The extra 250 ms put the reminder at 11:00:00.250, between two whole seconds, to show how
    // the request is rounded.
    const QDateTime at = clock.now().addSecs(3600).addMSecs(250);
    const auto cue = noteCue(1, "Call Anna", at);
    const auto report = reconcile({cue});

    EXPECT_EQ(report.authorizationAllowed, true);
    EXPECT_EQ(report.states, (QHash<QUuid, State>{{cue.id, State::scheduled}}));
    EXPECT_TRUE(report.catchUpIDs.isEmpty());
    ASSERT_EQ(center.pendingList.size(), 1u);
    const NotificationRequest& request = center.pendingList[0];
    EXPECT_EQ(request.identifier, noteID(1));
    EXPECT_EQ(request.content.title, "Reminder due");
    EXPECT_EQ(request.content.subtitle, reminderDateText(at, berlin, english.store));
    EXPECT_EQ(request.content.body, "Call Anna");
    // The stored date keeps the fraction, 0.250 here, although the trigger below is rounded up to
    // 11:00:01. A later run can therefore compare the exact time.
    EXPECT_EQ(request.content.userInfo,
              (QJsonObject{{"cueID", uuid(1)}, {"reminderDate", at.toMSecsSinceEpoch() / 1000.0}}));
    // A fraction of a second fires at the next whole second, in UTC.
    EXPECT_EQ(request.trigger,
              NotificationTrigger(CalendarTrigger{2026, 1, 5, 11, 0, 1, QTimeZone::utc()}));

    // Nothing changed: nothing is sent again, and the ledger is not rewritten.
    QSignalSpy writes(defaults.get(), &UserDefaults::changed);
    reconcile({cue});
    // Still the one request from the first run: a pending request that matches is kept, not sent
    // again.
    EXPECT_EQ(center.added.size(), 1u);
    EXPECT_EQ(writes.count(), 0);
}

TEST_F(ReminderReconciliationTest, switchedOffDisablesEveryReminderAndRemovesAllPending)
{
    const auto due = noteCue(1, "due", clock.now().addSecs(-60));
    const auto future = noteCue(2, "future", clock.now().addSecs(60));
    // One request belongs to the future cue and one to no known cue. Switching off clears both, so
    // what remains does not depend on recognising an identifier.
    center.pendingList = {{noteID(2), {}, TimeIntervalTrigger{60}},
                          {"someone-else", {}, TimeIntervalTrigger{60}}};
    const auto report = reconcile({due, future}, false);

    EXPECT_EQ(report.states,
              (QHash<QUuid, State>{{due.id, State::disabled}, {future.id, State::disabled}}));
    EXPECT_TRUE(center.added.empty());
    EXPECT_TRUE(center.pendingList.empty());
    // With alerts off, a reminder that has come due is still listed for catching up, so it is not
    // lost silently. The future one is not listed yet.
    EXPECT_EQ(report.catchUpIDs, QList<QUuid>{due.id});

    // Reviewing writes the occurrence into the ledger, and that is what keeps it out of the next
    // report.
    service->markRemindersReviewed({due});
    EXPECT_EQ(service->deliveryLedger().value(key(due)), "reviewed");
    EXPECT_TRUE(reconcile({due, future}, false).catchUpIDs.isEmpty());
}

TEST_F(ReminderReconciliationTest, notAllowedMeansPermissionDenied)
{
    center.authorized = false;
    const auto cue = noteCue(1, "x", clock.now().addSecs(60));
    auto later = linkCue(2, "https://example.com");
    later.snoozedUntil = clock.now().addSecs(60);
    const auto report = reconcile({cue, later});
    EXPECT_EQ(report.authorizationAllowed, false);
    // The link is missing from the states although it was set aside: only note reminders get a
    // state.
    EXPECT_EQ(report.states, (QHash<QUuid, State>{{cue.id, State::permissionDenied}}));
    EXPECT_TRUE(center.added.empty());
}

TEST_F(ReminderReconciliationTest, aDeliveredReminderStaysDeliveredAfterItIsCleared)
{
    const auto cue = noteCue(1, "x", clock.now().addSecs(60));
    reconcile({cue});
    // One second past the reminder, so the delivery is not earlier than the time it stands for.
    clock.advance(std::chrono::seconds(61));
    deliver(noteID(1), clock.now());

    // This run finds the shown notification and writes "delivered" to the ledger. The run after
    // the clearing depends on that entry.
    auto report = reconcile({cue});
    EXPECT_EQ(report.states.value(cue.id), State::delivered);
    EXPECT_TRUE(report.catchUpIDs.isEmpty());
    EXPECT_EQ(service->deliveryLedger(), (QHash<QString, QString>{{key(cue), "delivered"}}));

    center.deliveredList.clear(); // the user cleared it
    // Nothing is shown any more, so the ledger alone keeps this from turning into a missed
    // reminder.
    report = reconcile({cue});
    EXPECT_EQ(report.states.value(cue.id), State::delivered);
    EXPECT_TRUE(report.catchUpIDs.isEmpty());

    // A review never downgrades a delivery.
    service->markRemindersReviewed({cue});
    EXPECT_EQ(service->deliveryLedger().value(key(cue)), "delivered");
}

TEST_F(ReminderReconciliationTest, aDueReminderWithoutDeliveryIsDueUnconfirmedAndCaughtUp)
{
    // Due five seconds ago, while the notification was shown ten seconds ago, five seconds too
    // early to count.
    const auto cue = noteCue(1, "x", clock.now().addSecs(-5));
    // A notification shown before the reminder time does not stand for it.
    center.deliveredList = {{{noteID(1), {}, TimeIntervalTrigger{1}}, clock.now().addSecs(-10)}};
    const auto report = reconcile({cue});
    EXPECT_EQ(report.states.value(cue.id), State::dueUnconfirmed);
    EXPECT_EQ(report.catchUpIDs, QList<QUuid>{cue.id});
    // Without a cue id and not wanted, the shown notification is left alone.
    EXPECT_EQ(center.deliveredList.size(), 1u);
}

// The request fires at the whole second after the reminder time. A reconciliation in between
// (the pill woke the reminder at its exact time and the person opened its card) finds the time
// passed but the notification still to come: the request stays and fires.
TEST_F(ReminderReconciliationTest, aReminderWhoseNotificationIsStillToComeKeepsItsRequest)
{
    // The reminder is at 10:01:00.250, so its request fires at 10:01:01.
    const QDateTime at = clock.now().addSecs(60).addMSecs(250);
    const auto cue = noteCue(1, "Stretch", at);
    reconcile({cue});
    ASSERT_EQ(center.pendingList.size(), 1u);

    // Moves to 10:01:00.400, inside the gap: 150 ms after the reminder and 600 ms before the
    // request fires.
    clock.advance(std::chrono::milliseconds(60'400));
    ASSERT_GT(clock.now(), at);
    auto report = reconcile({cue});
    EXPECT_EQ(report.states.value(cue.id), State::scheduled);
    ASSERT_EQ(center.pendingList.size(), 1u) << "the request was taken away before it fired";
    EXPECT_EQ(center.pendingList[0].identifier, noteID(1));
    // The count of added requests is unchanged, so the request was kept and not removed and sent
    // again.
    EXPECT_EQ(center.added.size(), 1u);

    // Past its whole second and not shown: the time went by without an alert.
    clock.advance(std::chrono::milliseconds(600));
    report = reconcile({cue});
    EXPECT_EQ(report.states.value(cue.id), State::dueUnconfirmed);
    EXPECT_TRUE(center.pendingList.empty());
}

TEST_F(ReminderReconciliationTest, settingAReminderAsideStartsANewOccurrence)
{
    auto cue = noteCue(1, "x", clock.now().addSecs(-60));
    // Gives the old occurrence a ledger entry, so the test can see it disappear.
    service->markRemindersReviewed({cue});
    const QString oldKey = key(cue);
    // The time set aside to takes the place of the note's own time. The key contains the due
    // second, so it changes too, and the review of the old occurrence does not silence the new
    // one.
    cue.snoozedUntil = clock.now().addSecs(600);
    const auto report = reconcile({cue});
    EXPECT_FALSE(service->deliveryLedger().contains(oldKey));
    EXPECT_EQ(report.states.value(cue.id), State::scheduled);
    ASSERT_EQ(center.pendingList.size(), 1u);
    // Ten minutes from a whole second is again a whole second, so the date can be compared without
    // a fraction.
    EXPECT_EQ(center.pendingList[0].content.userInfo.value("reminderDate").toDouble(),
              double(cue.snoozedUntil->toSecsSinceEpoch()));
}

TEST_F(ReminderReconciliationTest, aChangedTimeZoneReplacesThePendingRequests)
{
    const auto a = noteCue(1, "a", clock.now().addSecs(600));
    const auto b = noteCue(2, "b", clock.now().addSecs(900));
    reconcile({a, b});
    ASSERT_EQ(center.added.size(), 2u);
    // The cues and their instants stay the same; only the zone differs.
    service = makeService(QTimeZone("America/New_York"));
    reconcile({a, b});
    // Two requests from the first run and two replacements. The subtitle spells out the local
    // time, so a request written for Berlin no longer matches, even though it would fire at the
    // right instant.
    ASSERT_EQ(center.added.size(), 4u);
    // The replacements reuse the identifiers, so four additions leave two pending.
    EXPECT_EQ(center.pendingList.size(), 2u);
    EXPECT_EQ(center.pendingList[0].content.subtitle,
              reminderDateText(*a.noteReminderAt, QTimeZone("America/New_York"), english.store));
}

// The program's service lives as long as the program: without a fixed zone it follows the
// system's time zone as it is at each call.
TEST_F(ReminderReconciliationTest, theProgramsServiceFollowsTheSystemTimeZoneAsItChanges)
{
    const QByteArray previous = qgetenv("TZ");
    // An unset variable and an empty one read alike through qgetenv, so a separate flag decides
    // whether to restore or to unset.
    const bool hadPrevious = qEnvironmentVariableIsSet("TZ");
    // The guard also runs when an ASSERT returns early, so the changed zone does not leak into
    // other tests.
    const auto restore = qScopeGuard([&] {
        if (hadPrevious)
            qputenv("TZ", previous);
        else
            qunsetenv("TZ");
    });
    qputenv("TZ", "Europe/Berlin");
    service = makeService(std::nullopt);
    const auto cue = noteCue(1, "a", clock.now().addSecs(600));
    reconcile({cue});
    ASSERT_EQ(center.added.size(), 1u);

    // The service is not rebuilt here. A zone remembered from its creation would leave the request
    // as it was.
    qputenv("TZ", "America/New_York");
    reconcile({cue});
    ASSERT_EQ(center.added.size(), 2u);
    EXPECT_EQ(center.pendingList[0].content.subtitle,
              reminderDateText(*cue.noteReminderAt, QTimeZone("America/New_York"), english.store));
    // The direct path puts the zone into the trigger itself, while a reconciled request has a UTC
    // trigger and shows the zone only in its subtitle. 10:10 UTC is 05:10 in New York in January.
    ASSERT_TRUE(await(service->scheduleNoteReminder(cue)).isOk());
    const auto* trigger = std::get_if<CalendarTrigger>(&center.pendingList[0].trigger);
    ASSERT_TRUE(trigger);
    EXPECT_EQ(trigger->timeZone, QTimeZone("America/New_York"));
    EXPECT_EQ(trigger->hour, 5); // 10:10 UTC
}

TEST_F(ReminderReconciliationTest, aLaterNotificationIsTakenOverOrRemoved)
{
    auto wanted = linkCue(1, "https://example.com/a");
    wanted.snoozedUntil = clock.now().addSecs(600);
    // Never set aside, so its pending request no longer has a reason to exist.
    auto gone = linkCue(2, "https://example.com/b");
    // As scheduleLaterNotification leaves them: no subtitle, no reminder date.
    center.pendingList = {{uuid(1),
                           {"Something is waiting in Safari",
                            "",
                            wanted.payload.summary(english.store),
                            {{"cueID", uuid(1)}}},
                           TimeIntervalTrigger{600}},
                          {uuid(2),
                           {"Something is waiting in Safari", "", "b", {{"cueID", uuid(2)}}},
                           TimeIntervalTrigger{600}}};
    const auto report = reconcile({wanted, gone});

    // Links set aside are scheduled but do not appear among the reminder states.
    EXPECT_TRUE(report.states.isEmpty());
    ASSERT_EQ(center.pendingList.size(), 1u);
    const auto& request = center.pendingList[0];
    EXPECT_EQ(request.identifier, uuid(1));
    // The shorter title shows that the request was rewritten under its old identifier, not merely
    // left in place.
    EXPECT_EQ(request.content.title, "Something is waiting");
    EXPECT_EQ(request.content.subtitle,
              reminderDateText(*wanted.snoozedUntil, berlin, english.store));
    EXPECT_EQ(center.pendingRemovals.back(), QStringList{uuid(2)});
}

TEST_F(ReminderReconciliationTest, shownNotificationsOfClosedCuesAreRemovedOthersStay)
{
    // Due ten minutes ago and completed since, so its shown notification has nothing left to say.
    auto done = noteCue(1, "done", clock.now().addSecs(-600));
    done.completedAt = clock.now();
    const auto open = noteCue(2, "open", clock.now().addSecs(-600));
    // Five minutes after the reminders came due, late enough to stand for the open one.
    const auto shownAt = clock.now().addSecs(-300);
    // Builds a shown notification from an identifier and its user info, the two things that differ
    // between the samples.
    const auto shown = [&](const QString& id, QJsonObject info) {
        return DeliveredNotification{{id, {"t", "", "b", info}, TimeIntervalTrigger{1}}, shownAt};
    };
    center.deliveredList = {
        shown(noteID(1), {{"cueID", uuid(1)}}), // cue done
        shown(uuid(3), {{"cueID", uuid(3)}}),   // cue deleted
        shown(noteID(2), {{"cueID", uuid(2)}}), // open, stands for its reminder
        shown("foreign", {}),                   // no cue id
        shown("odd", {{"cueID", 7}}),           // cue id not text
    };
    const auto report = reconcile({done, open});
    // Collects the identifiers in order, so one comparison shows both what was removed and what
    // was kept.
    QStringList left;
    for (const auto& notification : center.deliveredList)
        left.append(notification.request.identifier);
    // A notification goes only when it names a cue that is closed or absent. One without a
    // readable cue id stays, as it cannot be tied to any cue.
    EXPECT_EQ(left, (QStringList{noteID(2), "foreign", "odd"}));
    // The notification carries no reminder date; being shown after the due time is enough here.
    EXPECT_EQ(report.states.value(open.id), State::delivered);
    EXPECT_FALSE(report.states.contains(done.id));
}

TEST_F(ReminderReconciliationTest, aShownNotificationForAnotherTimeIsReplaced)
{
    const auto cue = noteCue(1, "x", clock.now().addSecs(600));
    // Ten minutes ago, while the cue is now due in ten minutes. The identifier and cue id still
    // match, so only the date tells that the notification belongs to an earlier time.
    const double oldTime = double(clock.now().addSecs(-600).toSecsSinceEpoch());
    center.deliveredList = {{{noteID(1),
                              {"t", "", "x", {{"cueID", uuid(1)}, {"reminderDate", oldTime}}},
                              TimeIntervalTrigger{1}},
                             clock.now().addSecs(-600)}};
    const auto report = reconcile({cue});
    EXPECT_EQ(report.states.value(cue.id), State::scheduled);
    // The outdated notification is taken away along with the scheduling of the new request.
    EXPECT_TRUE(center.deliveredList.empty());
    EXPECT_EQ(center.pendingList.size(), 1u);
}

TEST_F(ReminderReconciliationTest, aRefusedRequestFailsOnlyItsOwnCue)
{
    const auto a = noteCue(1, "a", clock.now().addSecs(600));
    const auto b = noteCue(2, "b", clock.now().addSecs(600));
    // Both cues are due at the same time, so only the refused identifier separates them.
    center.failures.insert(noteID(1), NotificationError::invalidTrigger);
    const auto report = reconcile({a, b});
    EXPECT_EQ(report.states,
              (QHash<QUuid, State>{{a.id, State::failed}, {b.id, State::scheduled}}));
    // The refusal of the first does not stop the run: the second request is still sent.
    EXPECT_EQ(center.pendingList.size(), 1u);
}

TEST_F(ReminderReconciliationTest, aMalformedLedgerReadsAsEmptyAndIsReplaced)
{
    const auto cue = noteCue(1, "x", clock.now().addSecs(-60));
    // One entry is sound and the other has a number where text belongs. A single wrong value makes
    // the whole ledger unreadable, so the sound entry is ignored too.
    defaults->setDictionary(PinwellNotificationService::ledgerKey,
                            {{key(cue), "reviewed"}, {"other", 3}});
    EXPECT_TRUE(service->deliveryLedger().isEmpty());
    // With the review unread, the reminder is offered for catching up again: shown once too often
    // rather than missed.
    EXPECT_EQ(reconcile({cue}).catchUpIDs, QList<QUuid>{cue.id});
    service->markRemindersReviewed({cue});
    // Writing starts from the empty reading, so the odd entry is gone and not carried along.
    EXPECT_EQ(service->deliveryLedger(), (QHash<QString, QString>{{key(cue), "reviewed"}}));

    // The stored value may also be of another kind altogether, and that reads as empty too.
    defaults->setString(PinwellNotificationService::ledgerKey, "not a dictionary");
    EXPECT_TRUE(service->deliveryLedger().isEmpty());
}

TEST_F(ReminderReconciliationTest, theLedgerDropsOccurrencesTheCueListNoLongerNames)
{
    const auto kept = noteCue(1, "x", clock.now().addSecs(-60));
    const auto deleted = noteCue(2, "y", clock.now().addSecs(-60));
    auto done = noteCue(3, "z", clock.now().addSecs(-60));
    done.completedAt = clock.now();
    // Marking stores three entries as given; the pruning happens in the reconciliation that
    // follows.
    service->markRemindersReviewed({kept, deleted, done});
    EXPECT_EQ(service->deliveryLedger().size(), 3);
    // The completed cue is still in the list, so its entry stays. Only the cue missing from the
    // list loses its entry.
    reconcile({kept, done});
    EXPECT_EQ(service->deliveryLedger(),
              (QHash<QString, QString>{{key(kept), "reviewed"}, {key(done), "reviewed"}}));
}

TEST(ReminderRequestSnapshot, readsOnlyWellTypedUserInfo)
{
    // Both values have the wrong type, a number as cue id and text as date. They read as missing
    // and are not converted.
    const NotificationRequest request{
        "id",
        {"title", "sub", "body", {{"cueID", 5}, {"reminderDate", "soon"}}},
        TimeIntervalTrigger{1}};
    const auto pending = ReminderRequestSnapshot::of(request);
    EXPECT_EQ(pending, (ReminderRequestSnapshot{"id", std::nullopt, std::nullopt, std::nullopt,
                                                "sub", "body"}));
    auto typed = request;
    typed.content.userInfo = {{"cueID", "C"}, {"reminderDate", 12.5}};
    const QDateTime shown = utc(2026, 1, 5, 10, 0);
    // With a second argument the snapshot also holds the time shown. Without one, as above, that
    // value is empty, which tells a pending request from a shown one.
    EXPECT_EQ(ReminderRequestSnapshot::of(typed, shown),
              (ReminderRequestSnapshot{"id", "C", 12.5, shown, "sub", "body"}));
}
