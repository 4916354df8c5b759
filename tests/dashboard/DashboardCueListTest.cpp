/*
 * Checks which cues the dashboard shows, in what order, and the counts beside them. The fixture
 * loads cues through a controller with a settable clock, then builds a DashboardCueList over the
 * saved cues, the preferences and a DashboardState. Tests change the state, the sort order, the
 * cues or the clock and read the list again without rebuilding it, so they also check that it
 * keeps up with each source. Two moments matter: the controller's clock decides when a snooze
 * ends, while the state's reminder moment decides which reminders are due.
 */
#include "Pinwell/dashboard/DashboardCueList.h"
#include "ControllerFixture.h"
#include "Pinwell/dashboard/DashboardState.h"
#include "tests/support/EnglishLanguage.h"

#include <gtest/gtest.h>

namespace pinwell {
namespace {

using test::controller::Controller;

// A moment in January 2026 in UTC, the zone the list is given too, so its days begin at hour 0
// here.
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 1, day), QTime(hour, minute), Qt::UTC);
}

Continuation note(const QString& text, const QDateTime& created)
{
    Continuation cue;
    cue.payload = ContinuationPayload::note(text);
    cue.createdAt = created;
    return cue;
}

Continuation withReminder(Continuation cue, const QDateTime& due)
{
    cue.noteReminderAt = due;
    return cue;
}

// Keeps the list's order, so comparisons check sorting as well as filtering. Summaries are taken
// in English whatever language is chosen.
QStringList texts(const DashboardCueList& list)
{
    QStringList out;
    for (const Continuation& cue : list.visibleCues())
        out.append(cue.payload.summary(test::englishLanguage()));
    return out;
}

// A dashboard list over a controller whose clock reads 5 January 2026, 09:00 UTC.
struct VisibleCueList : ::testing::Test {
    Controller controller;
    // The reminder moment starts at the clock's time but is moved separately, through
    // setReminderFilterNow().
    DashboardState state{controller.clock.now()};
    // Declared last so that it is destroyed first, while the controller and state it was built on
    // still exist.
    std::unique_ptr<DashboardCueList> list;

    // The deleted cues are put in the store before the controller loads, and the list is built
    // once the cues are there. Call this before using list, which is null until then.
    void load(const QList<Continuation>& cues, const QList<RecentlyDeletedCue>& deleted = {})
    {
        controller.store.deleted = deleted;
        controller.load(cues);
        list = std::make_unique<DashboardCueList>(controller.model->cues(), *controller.preferences,
                                                  state, controller.clock,
                                                  [] { return QTimeZone::utc(); });
    }
    // The refresh is queued rather than run in place, so settle() has to come before the switch to
    // the deleted cues. The pointer is captured by value because the queued work may run after
    // this statement.
    void showRecentlyDeleted()
    {
        NotchViewModel* model = controller.model.get();
        model->cues().enqueueMutation([model] { return model->cues().refreshRecentlyDeleted(); });
        controller.settle();
        state.setShowsRecentlyDeleted(true);
    }
};

TEST_F(VisibleCueList, sortsByTheChosenOrderAndKeepsTiesInListOrder)
{
    // c and c2 share a creation time and keep their loaded order both ways. Simply reversing the
    // newest-first result would give c2 before c.
    load({note("b", at(3, 9)), note("a", at(1, 9)), note("c", at(4, 9)), note("c2", at(4, 9))});
    EXPECT_EQ(texts(*list), (QStringList{"c", "c2", "b", "a"}));
    controller.preferences->setDashboardSortOrder(DashboardSortOrder::oldest);
    EXPECT_EQ(texts(*list), (QStringList{"a", "b", "c", "c2"}));
}

TEST_F(VisibleCueList, appliesLibraryTypeAndQueryTogether)
{
    Continuation done = note("done pricing", at(1, 9));
    done.completedAt = at(2, 9);
    Continuation later = note("later pricing", at(1, 10));
    later.snoozedUntil = at(6, 9);
    // The snooze ends exactly at the clock's time, which already counts as over: this cue is
    // expected under active and not under later.
    Continuation nowWaiting = note("snooze ended now", at(1, 11));
    nowWaiting.snoozedUntil = controller.clock.now();
    Continuation link;
    link.payload = ContinuationPayload::link(QStringLiteral("https://pricing.example"));
    link.createdAt = at(1, 12);
    load({done, later, nowWaiting, link});

    // Rows expect the newest first, from 12:00 back to 09:00. The link is found by "pricing"
    // through its address, and adding the note type removes it again, so all the conditions must
    // hold at once.
    const struct {
        DashboardFilter filter;
        std::optional<AttachmentType> type;
        QString query;
        QStringList shown;
    } cases[] = {
        {DashboardFilter::all(),
         {},
         {},
         {"https://pricing.example", "snooze ended now", "later pricing", "done pricing"}},
        {DashboardFilter::active(), {}, {}, {"https://pricing.example", "snooze ended now"}},
        {DashboardFilter::later(), {}, {}, {"later pricing"}},
        {DashboardFilter::done(), {}, {}, {"done pricing"}},
        {DashboardFilter::all(),
         {},
         QStringLiteral(" PRICING "),
         {"https://pricing.example", "later pricing", "done pricing"}},
        {DashboardFilter::all(),
         AttachmentType::note,
         QStringLiteral("pricing"),
         {"later pricing", "done pricing"}},
        {DashboardFilter::attachment(AttachmentType::link), {}, {}, {"https://pricing.example"}},
    };
    for (const auto& c : cases) {
        state.setFilter(c.filter);
        // Replaces the whole retrieval, so no type or query is carried over from the previous
        // case.
        state.setRetrieval(CueRetrieval{c.type, std::nullopt, c.query, std::nullopt});
        EXPECT_EQ(texts(*list), c.shown) << c.query.toStdString();
    }
}

TEST_F(VisibleCueList, reminderFilterOrdersByDueMomentAndFollowsTheReminderClock)
{
    Continuation yesterdayEvening = withReminder(note("yesterday", at(5, 1)), at(4, 20));
    Continuation today = withReminder(note("today", at(5, 2)), at(5, 18));
    Continuation snoozed = withReminder(note("snoozed", at(5, 3)), at(4, 8));
    // Setting the cue aside moves its reminder to the end of the snooze. By its own time, 4
    // January 08:00, it would be in the first day's results; instead it is upcoming until 6
    // January.
    snoozed.snoozedUntil = at(6, 10);
    Continuation doneOverdue = withReminder(note("done", at(5, 4)), at(3, 8));
    doneOverdue.completedAt = at(4, 1);
    // The reminder moment is 4 January 21:00 although the controller's clock reads 5 January
    // 09:00. If the list used the wrong one, the expected results would differ.
    state.setReminderFilterNow(at(4, 21));
    load({yesterdayEvening, today, snoozed, doneOverdue});

    CueRetrieval dueToday;
    dueToday.reminderDateFilter = ReminderDateFilter::dueToday;
    state.setRetrieval(dueToday);
    // This reminder was due at 20:00, an hour before the reminder moment, yet it is due today and
    // not overdue: the day decides, not the hour.
    EXPECT_EQ(texts(*list), (QStringList{"yesterday"}));
    EXPECT_EQ(list->counts().dueToday, 1);
    // The completed cue had a reminder on 3 January, but a done cue is not counted as overdue.
    EXPECT_EQ(list->counts().overdue, 0);

    // The reminder clock reaches midnight: the reminder of yesterday evening is overdue now.
    state.setReminderFilterNow(at(5, 0));
    EXPECT_EQ(texts(*list), (QStringList{"today"}));
    EXPECT_EQ(list->counts().overdue, 1);
    EXPECT_EQ(list->counts().upcoming, 1);

    CueRetrieval upcoming;
    upcoming.reminderDateFilter = ReminderDateFilter::upcoming;
    state.setRetrieval(upcoming);
    EXPECT_EQ(texts(*list), (QStringList{"snoozed"}));
    controller.preferences->setDashboardSortOrder(DashboardSortOrder::oldest);
    EXPECT_EQ(texts(*list), (QStringList{"snoozed"}));
}

TEST_F(VisibleCueList, countsEveryLibraryTypeAndReminder)
{
    // Completed and set aside at once, this cue counts under both done and later. The three
    // library counts therefore add up to 4 for 3 cues.
    Continuation doneLater = note("done and later", at(1, 9));
    doneLater.completedAt = at(2, 9);
    doneLater.snoozedUntil = at(6, 9);
    Continuation exactlyNow = note("snooze ends now", at(1, 9));
    exactlyNow.snoozedUntil = controller.clock.now();
    Continuation list2;
    list2.payload = ContinuationPayload::checklist({});
    // A past note reminder on a checklist does not count, which is why overdue is expected to be 0
    // below.
    list2.noteReminderAt = at(1, 9);
    // The deleted cue must not appear in any of these counts, so all stays at 3.
    load({doneLater, exactlyNow, list2}, {RecentlyDeletedCue{note("gone", at(1, 1)), at(2, 1)}});
    SidebarCounts expected;
    expected.all = 3;
    expected.waiting = 2;
    expected.later = 1;
    expected.done = 1;
    // Two notes and one checklist, in the order of the type counts.
    expected.types = {2, 1, 0, 0};
    EXPECT_EQ(list->counts().all, expected.all);
    EXPECT_EQ(list->counts().waiting, expected.waiting);
    EXPECT_EQ(list->counts().later, expected.later);
    EXPECT_EQ(list->counts().done, expected.done);
    EXPECT_EQ(list->counts().types, expected.types);
    EXPECT_EQ(list->counts().overdue, 0);
}

TEST_F(VisibleCueList, recentlyDeletedIgnoresTheLibraryAndSortsByDeletionDate)
{
    Continuation first = note("first deleted", at(1, 9));
    Continuation second = note("second deleted", at(2, 9));
    second.completedAt = at(2, 10);
    // Deletion order is opposite to creation order: the first cue is older but was deleted later,
    // so it leads only if the deletion date decides.
    load({note("saved", at(1, 9))},
         {RecentlyDeletedCue{first, at(4, 9)}, RecentlyDeletedCue{second, at(3, 9)}});
    // Neither deleted cue is set aside, so a library filter still in force would empty the list.
    state.setFilter(DashboardFilter::later());
    showRecentlyDeleted();
    EXPECT_EQ(texts(*list), (QStringList{"first deleted", "second deleted"}));
    EXPECT_EQ(list->recoveryDeletedAt(first.id), at(4, 9));
    // The library filter is ignored here, but the query still narrows the deleted cues.
    state.setQuery(QStringLiteral("SECOND"));
    EXPECT_EQ(texts(*list), (QStringList{"second deleted"}));
    state.setShowsRecentlyDeleted(false);
    // The deletion date is given only while the deleted cues are shown; afterwards the same id has
    // none.
    EXPECT_EQ(list->recoveryDeletedAt(first.id), std::nullopt);
    EXPECT_TRUE(texts(*list).isEmpty()); // Later holds no saved cue
}

TEST_F(VisibleCueList, offersEveryPlaceOnceInCodePointOrder)
{
    Continuation zed = note("z", at(1, 9));
    zed.context.applicationName = QStringLiteral("Zed");
    zed.context.applicationId = QStringLiteral("dev.zed.Zed");
    Continuation app = note("a", at(1, 9));
    app.context.applicationName = QStringLiteral("app");
    Continuation site = note("s", at(1, 9));
    site.context.urlString = QStringLiteral("https://WWW.Example.com/x");
    Continuation site2 = note("s2", at(1, 9));
    site2.context.urlString = QStringLiteral("https://example.com/y");
    Continuation blank = note("b", at(1, 9));
    blank.context.applicationName = QString();
    load({zed, app, site, site2, blank});
    EXPECT_EQ(list->placeOptions(), (QStringList{"App: Zed", "App: app", "Website: example.com"}));
    EXPECT_EQ(list->applicationIDForPlace(QStringLiteral("App: Zed")), "dev.zed.Zed");

    // A chosen place stays among the options even when no cue comes from it, so the current choice
    // can still be shown while the list is empty.
    CueRetrieval gone;
    gone.place = QStringLiteral("App: Gone");
    gone.query = QStringLiteral("kept");
    state.setRetrieval(gone);
    EXPECT_TRUE(list->placeOptions().contains(QStringLiteral("App: Gone")));
    EXPECT_EQ(list->visibleCount(), 0);
}

// Each text is answered as a full search would answer it, whether it narrows the one before,
// widens it, or comes back to a text typed before; a change of the cues or of another filter
// meanwhile counts too.
TEST_F(VisibleCueList, typingOnAndBackFindsWhatAFullSearchFinds)
{
    Continuation cafe = note("Café au lait", at(1, 9));
    Continuation cake = note("carrot cake", at(1, 10));
    Continuation car = note("car park", at(1, 11));
    car.completedAt = at(2, 9);
    load({cafe, cake, car});
    // All steps run on one list, so anything kept from an earlier query is put to the test. "ca"
    // after "CAFE" must bring back cues that were ruled out, and "car" after "carp" must recover
    // from an empty result.
    const struct {
        QString query;
        QStringList shown;
    } steps[] = {
        {"c", {"car park", "carrot cake", "Café au lait"}},
        {"ca", {"car park", "carrot cake", "Café au lait"}},
        {"caf", {"Café au lait"}},
        {"CAFE", {"Café au lait"}},
        {"ca", {"car park", "carrot cake", "Café au lait"}},
        {"car", {"car park", "carrot cake"}},
        {"carp", {}},
        {"car", {"car park", "carrot cake"}},
        {"ar", {"car park", "carrot cake"}},
        {"", {"car park", "carrot cake", "Café au lait"}},
    };
    for (const auto& step : steps) {
        state.setQuery(step.query);
        EXPECT_EQ(texts(*list), step.shown) << step.query.toStdString();
    }
    state.setQuery(QStringLiteral("car"));
    // The query stays while the filter changes, so the completed "car park" has to drop out of a
    // result already found for "car".
    state.setFilter(DashboardFilter::active());
    EXPECT_EQ(texts(*list), (QStringList{"carrot cake"}));
    state.setQuery(QStringLiteral("carr"));
    EXPECT_EQ(texts(*list), (QStringList{"carrot cake"}));
    Continuation renamed = controller.model->cues().continuations().last(); // the café
    // The new text fits the query still in force, although the old one had been ruled out by it.
    // The cue must be tested again, and it comes second because it is older than the carrot cake.
    renamed.payload = ContinuationPayload::note(QStringLiteral("carriage"));
    controller.model->cues().upsertContinuation(renamed);
    EXPECT_EQ(texts(*list), (QStringList{"carrot cake", "carriage"}));
}

// A search text is found whole within one of a cue's texts (its note, its application's name),
// wherever it stands in it, and never across two of them.
TEST_F(VisibleCueList, findsTheTextWithinOneOfTheCuesTextsNeverAcrossTwo)
{
    // The note ends in "car" and the application name starts with "Park", so "carpark", "car
    // park", "rpa" and "a carp" could match only if the two texts were joined.
    Continuation cue = note("Cocoa, then a car", at(1, 9));
    cue.context.applicationName = QStringLiteral("Park Notes");
    load({cue});
    // "cars", "parks" and the query ending in "!" each run one character past the end of a text,
    // where a search must stop.
    const struct {
        QString query;
        bool found;
    } cases[] = {
        {"cocoa", true}, {"coa", true},     {"a car", true},      {"car", true},
        {"park", true},  {"notes", true},   {"carpark", false},   {"car park", false},
        {"rpa", false},  {"a carp", false}, {"cocoa, t", true},   {"k notes", true},
        {"cars", false}, {"parks", false},  {"Park Notes", true}, {"cocoa, then a car!", false},
    };
    for (const auto& c : cases) {
        state.setQuery(c.query);
        EXPECT_EQ(list->visibleCount(), c.found ? 1 : 0) << c.query.toStdString();
    }
}

// A cue set aside comes back into Waiting, and leaves Later, when its time comes: the list and
// the counts follow without any other change.
TEST_F(VisibleCueList, aCueSetAsideComesDueOnTime)
{
    Continuation later = note("back soon", at(1, 9));
    // The snooze ends 90 seconds from now. After 89 the cue is still under later; one second more
    // makes the two moments equal, and that already moves it to waiting.
    later.snoozedUntil = controller.clock.now().addSecs(90);
    load({later, note("waiting", at(1, 8))});
    state.setFilter(DashboardFilter::later());
    EXPECT_EQ(texts(*list), (QStringList{"back soon"}));
    EXPECT_EQ(list->counts().later, 1);
    EXPECT_EQ(list->counts().waiting, 1);
    controller.clock.advance(std::chrono::seconds(89));
    EXPECT_EQ(list->counts().later, 1);
    controller.clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(list->counts().later, 0);
    EXPECT_EQ(list->counts().waiting, 2);
    EXPECT_TRUE(texts(*list).isEmpty());
}

TEST_F(VisibleCueList, followsChangesOfTheSavedCues)
{
    load({note("one", at(1, 9))});
    state.setQuery(QStringLiteral("two"));
    EXPECT_EQ(list->visibleCount(), 0);
    // A copy of the stored cue keeps its id, so the upsert replaces it and the total remains 1.
    Continuation changed = controller.model->cues().continuations().first();
    changed.payload = ContinuationPayload::note(QStringLiteral("now two"));
    // The query "two" had ruled this cue out, and the change must bring it in with no new query
    // set.
    controller.model->cues().upsertContinuation(changed);
    EXPECT_EQ(texts(*list), (QStringList{"now two"}));
    EXPECT_EQ(list->counts().all, 1);
}

} // namespace
} // namespace pinwell
