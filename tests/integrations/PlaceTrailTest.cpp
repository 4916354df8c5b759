/*
 * Feeds places, ticks and locks with explicit times straight into a trail and checks the resulting
 * entries, without timer, file or switch. record() moves from one place to the next and marks the
 * one left, tick() adds engaged time to the current place and handles idleness, and ranked() turns
 * times and marks into scores. These steps share the current key and the time of the last tick, so
 * the order of calls and the seconds given to at() decide the outcome.
 */
#include "Pinwell/integrations/PlaceTrail.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pinwell;

namespace {

const QDateTime t0(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);

// Fractions survive down to the millisecond: at(5.5) is 5500 ms after t0.
QDateTime at(double seconds)
{
    return t0.addMSecs(qint64(seconds * 1000));
}

TrailPlace app(const QString& id, const QString& name)
{
    return {"app:" + id, "app", name, name, id, std::nullopt};
}

const TrailPlace A = app("org.example.A", "A");
const TrailPlace B = app("org.example.B", "B");
const TrailPlace C = app("org.example.C", "C");
const TrailPlace slack = app("com.slack.Slack", "Slack");

// Builds an entry as if its last activity and its departure fell together, so one time sets its
// age for both pruning and ranking. The key serves as the name too, and no destination is set.
TrailEntry left(const QString& key, double engaged, QDateTime leftAt, QString reason = "switched",
                bool closed = false)
{
    TrailEntry e;
    e.key = key;
    e.kind = "app";
    e.name = key;
    e.engaged = engaged;
    e.lastActive = leftAt;
    e.leftAt = leftAt;
    e.leftReason = reason;
    e.closed = closed;
    return e;
}

} // namespace

// Arrival also sets the last tick, so the next tick measures from the moment of arrival.
TEST(PlaceTrail, ArrivalCreatesAnEntry)
{
    PlaceTrail trail;
    trail.record(A, at(0));
    TrailEntry expected;
    expected.key = A.key;
    expected.kind = "app";
    expected.name = "A";
    expected.appName = "A";
    expected.applicationId = A.applicationId;
    expected.lastActive = at(0);
    EXPECT_EQ(trail.entries.at(A.key), expected);
    EXPECT_EQ(trail.current, A.key);
    EXPECT_EQ(trail.lastTick, at(0));
}

TEST(PlaceTrail, UntrackedRepeatedAndMissingPlacesChangeNothing)
{
    PlaceTrail trail;
    trail.record(A, at(0));
    // Whole trails are compared, so an untracked application must not mark A as left, and the
    // repeated visit at 7 s must not move its last activity.
    const PlaceTrail before = trail;
    // Launchers, shell surfaces and lockers as the Linux backend reports them: a desktop-file id,
    // or a window class when there is no desktop entry.
    trail.record(app("Rofi", "Rofi"), at(5));
    trail.record(app("krunner", "KRunner"), at(5.5));
    trail.record(app("org.gnome.Shell", "GNOME Shell"), at(5.7));
    trail.record(app("xscreensaver", "xscreensaver"), at(5.8));
    trail.record(app("pinwell", "Pinwell"), at(6));
    trail.record(A, at(7));
    EXPECT_EQ(trail, before);

    PlaceTrail empty;
    empty.record(std::nullopt, at(1));
    EXPECT_EQ(empty, PlaceTrail());
}

TEST(PlaceTrail, LeavingMarksReasonAndDestination)
{
    PlaceTrail trail;
    trail.record(A, at(0));
    trail.record(B, at(10));
    EXPECT_EQ(trail.entries.at(A.key).leftAt, at(10));
    EXPECT_EQ(trail.entries.at(A.key).leftReason, "switched");
    EXPECT_EQ(trail.entries.at(A.key).leftTo, "B");
    EXPECT_EQ(trail.stepAway, (PlaceTrail::StepAway{A.key, at(10)}));

    // The reason comes from the destination: moving to a chat application gives "chat", while
    // leaving that application again gives "switched".
    trail.record(slack, at(100));
    EXPECT_EQ(trail.entries.at(B.key).leftReason, "chat");
    EXPECT_EQ(trail.entries.at(B.key).leftTo, "Slack");

    // With a current place, a missing one counts as leaving for nowhere: the mark is set without a
    // destination.
    trail.record(std::nullopt, at(200));
    EXPECT_EQ(trail.entries.at(slack.key).leftReason, "switched");
    EXPECT_EQ(trail.entries.at(slack.key).leftTo, std::nullopt);
    EXPECT_EQ(trail.current, std::nullopt);
}

TEST(PlaceTrail, ReturnWithinAMinuteClearsTheMarks)
{
    struct Case {
        double backAfter;
        bool clean;
    };
    // The limit includes the 60th second. A is left at 100 s; a return at 160 s clears its marks,
    // and one at 161 s keeps them. B is marked as left in both cases.
    for (const Case c : {Case{60, true}, Case{61, false}}) {
        SCOPED_TRACE(c.backAfter);
        PlaceTrail trail;
        trail.record(A, at(0));
        trail.record(B, at(100));
        trail.record(A, at(100 + c.backAfter));
        const TrailEntry& a = trail.entries.at(A.key);
        EXPECT_EQ(a.leftAt.has_value(), !c.clean);
        if (!c.clean) {
            EXPECT_EQ(a.leftReason, "switched");
            EXPECT_EQ(a.leftTo, "B");
        }
        EXPECT_EQ(trail.entries.at(B.key).leftTo, "A");
    }
}

TEST(PlaceTrail, StepAwayIsKeptThroughQuickHops)
{
    PlaceTrail trail;
    trail.record(A, at(0));
    trail.record(B, at(100));
    // The hop to C must not replace the step away from A at 100 s, or the return at 150 s could no
    // longer be matched with it.
    trail.record(C, at(130));
    trail.record(A, at(150));
    EXPECT_FALSE(trail.entries.at(A.key).leftAt);
    EXPECT_EQ(trail.stepAway, std::nullopt);
    EXPECT_EQ(trail.entries.at(C.key).leftTo, "A");
}

TEST(PlaceTrail, LeavingAPrunedPlaceMarksNothing)
{
    PlaceTrail trail;
    trail.record(A, at(0));
    // One second past a day, A's entry goes although A was the last place recorded. The move to B
    // must then cope with a departure that has no entry to mark.
    trail.prune(at(86401));
    trail.record(B, at(86402));
    EXPECT_EQ(trail.stepAway, std::nullopt);
    EXPECT_EQ(trail.entries.size(), 1u);
    EXPECT_EQ(trail.current, B.key);
}

TEST(PlaceTrail, TicksCountEngagement)
{
    PlaceTrail trail;
    trail.record(A, at(0));
    for (int i = 1; i <= 12; ++i)
        trail.tick(at(5 * i), false, 1);
    EXPECT_DOUBLE_EQ(trail.entries.at(A.key).engaged, 60);
    trail.tick(at(85), false, 1); // 25 seconds since the last tick: at most 10 count
    EXPECT_DOUBLE_EQ(trail.entries.at(A.key).engaged, 70);
    // A backward step adds nothing, but the last tick follows to 80 s. Later ticks measure from
    // there instead of waiting for the clock to pass 85 s again.
    trail.tick(at(80), false, 1); // the clock went back
    EXPECT_DOUBLE_EQ(trail.entries.at(A.key).engaged, 70);
    EXPECT_EQ(trail.entries.at(A.key).lastActive, at(80));
    EXPECT_EQ(trail.lastTick, at(80));
}

TEST(PlaceTrail, IdlenessMarksAndClears)
{
    PlaceTrail trail;
    trail.record(A, at(0));
    trail.tick(at(5), false, 120); // idle 60..300: nothing counted or marked
    EXPECT_DOUBLE_EQ(trail.entries.at(A.key).engaged, 0);
    EXPECT_FALSE(trail.entries.at(A.key).leftAt);

    // An idle time of 300 s already marks. The departure is set to when input stopped, 400 - 300 =
    // 100 s, not to the tick that noticed it.
    trail.tick(at(400), false, 300);
    EXPECT_EQ(trail.entries.at(A.key).leftAt, at(100));
    EXPECT_EQ(trail.entries.at(A.key).leftReason, "idle");
    EXPECT_TRUE(trail.idleMarked);
    trail.tick(at(405), false, 305); // already marked: unchanged
    EXPECT_EQ(trail.entries.at(A.key).leftAt, at(100));

    // The 5 s counted run from the tick at 405 s, so idle ticks must move the last tick along;
    // measured from 5 s, the gap would count as the capped 10.
    trail.tick(at(410), false, 2);
    EXPECT_FALSE(trail.entries.at(A.key).leftAt);
    EXPECT_FALSE(trail.entries.at(A.key).leftReason);
    EXPECT_FALSE(trail.idleMarked);
    EXPECT_DOUBLE_EQ(trail.entries.at(A.key).engaged, 5);
}

TEST(PlaceTrail, LockStopsEngagementUntilInputWhileUnlocked)
{
    PlaceTrail trail;
    trail.record(A, at(0));
    trail.record(B, at(10));
    trail.record(A, at(20)); // a return: the marks go
    // Locking marks A as left but keeps it current, so engagement can resume there without a new
    // observation.
    trail.markLocked(at(25));
    EXPECT_EQ(trail.entries.at(A.key).leftReason, "locked");
    EXPECT_EQ(trail.current, A.key);
    // An idle time of 0 does not count as input while the screen is locked. This tick still moves
    // the last tick to 30 s, which is why the next one adds 5 and not more.
    trail.tick(at(30), true, 0);
    EXPECT_DOUBLE_EQ(trail.entries.at(A.key).engaged, 0);
    trail.tick(at(35), false, 0);
    EXPECT_FALSE(trail.entries.at(A.key).leftReason);
    EXPECT_DOUBLE_EQ(trail.entries.at(A.key).engaged, 5);
}

TEST(PlaceTrail, ClosedEntriesReopenOnAVisit)
{
    PlaceTrail trail;
    trail.record(A, at(0));
    trail.record(B, at(10));
    // Matching goes by application id, not by entry key.
    trail.markClosed(*A.applicationId);
    EXPECT_TRUE(trail.entries.at(A.key).closed);
    EXPECT_FALSE(trail.entries.at(B.key).closed);
    // The return comes 490 s after leaving, so reopening does not depend on the one-minute limit
    // for clearing marks.
    trail.record(A, at(500));
    EXPECT_FALSE(trail.entries.at(A.key).closed);
}

TEST(PlaceTrail, PruneDropsEntriesOlderThanADay)
{
    PlaceTrail trail;
    trail.record(A, at(0));
    trail.record(B, at(1));
    // The limit is strict: A is exactly 86400 s old here and stays. One second later A is over it,
    // while B has just reached it.
    trail.prune(at(86400));
    EXPECT_EQ(trail.entries.size(), 2u);
    trail.prune(at(86401));
    EXPECT_EQ(trail.entries.size(), 1u);
    EXPECT_TRUE(trail.entries.contains(B.key));
}

// The score is engaged minutes to the power 0.7, times a decay of exp(-hours since leaving / 6),
// times a factor for reason and closing. Under 120 s there is no score, and minutes above 90 add
// nothing. A departure in the future counts as zero hours, so it cannot raise the score.
TEST(PlaceTrail, ScoreFormula)
{
    const QDateTime now = at(100000);
    struct Case {
        const char* label;
        TrailEntry entry;
        std::optional<double> score; // none: not ranked
    };
    // 120 s are 2 minutes, left one hour ago: about 1.625 * 0.846 = 1.375.
    const double oneHour = std::pow(2.0, 0.7) * std::exp(-1.0 / 6.0);
    const std::vector<Case> cases{
        {"119 seconds", left("a", 119, now.addSecs(-3600)), std::nullopt},
        {"120 seconds an hour ago", left("b", 120, now.addSecs(-3600)), oneHour},
        {"capped at 90 minutes", left("c", 200 * 60, now), std::pow(90.0, 0.7)},
        {"closed halves", left("d", 120, now.addSecs(-3600), "switched", true), oneHour / 2},
        {"chat", left("e", 120, now.addSecs(-3600), "chat"), oneHour * 1.3},
        {"future departure", left("f", 120, now.addSecs(3600)), std::pow(2.0, 0.7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PlaceTrail trail({c.entry});
        const QList<TrailEntry> ranked = trail.ranked(now);
        ASSERT_EQ(ranked.size(), c.score ? 1 : 0);
        if (c.score) {
            EXPECT_NEAR(ranked[0].score, *c.score, 1e-9);
        }
        EXPECT_DOUBLE_EQ(trail.entries.begin()->second.score, 0); // stored score unchanged
    }
    // Pins the expected value itself to a figure worked out apart from the formula.
    EXPECT_NEAR(oneHour, 1.375, 0.001);
}

TEST(PlaceTrail, RankingExcludesCurrentUnleftAndStale)
{
    const QDateTime now = at(200000);
    // The entries share 600 s of engagement, well over the threshold, so each exclusion comes from
    // the one thing that sets that entry apart.
    TrailEntry current = left("current", 600, now);
    TrailEntry unleft = left("unleft", 600, now);
    unleft.leftAt.reset();
    TrailEntry stale = left("stale", 600, now.addSecs(-86401));
    TrailEntry good = left("good", 600, now);
    PlaceTrail trail({current, unleft, stale, good});
    trail.current = "current";
    const QList<TrailEntry> ranked = trail.ranked(now);
    ASSERT_EQ(ranked.size(), 1);
    EXPECT_EQ(ranked[0].key, "good");
}

TEST(PlaceTrail, ReasonsOrderTheRanking)
{
    const QDateTime now = at(100000);
    // Equal times leave the reason as the sole difference between the scores.
    PlaceTrail trail({left("s", 600, now, "switched"), left("i", 600, now, "idle"),
                      left("l", 600, now, "locked"), left("c", 600, now, "chat")});
    QStringList keys;
    for (const TrailEntry& e : trail.ranked(now))
        keys << e.key;
    EXPECT_EQ(keys, (QStringList{"c", "l", "i", "s"}));
}

TEST(PlaceTrail, RankingKeepsTheBestThirty)
{
    const QDateTime now = at(100000);
    QList<TrailEntry> entries;
    // Engagement runs from 2 to 41 minutes, above the threshold and below the 90-minute cap, so no
    // two scores tie. The best thirty are then k39 down to k10.
    for (int i = 0; i < 40; ++i)
        entries << left(QString("k%1").arg(i, 2, 10, QChar('0')), 120 + 60 * i, now);
    const QList<TrailEntry> ranked = PlaceTrail(entries).ranked(now);
    ASSERT_EQ(ranked.size(), 30);
    EXPECT_EQ(ranked.front().key, "k39");
    EXPECT_EQ(ranked.back().key, "k10");
}

TEST(PlaceTrail, RestoringKeepsTheFirstOfOneKey)
{
    TrailEntry first = left("k", 10, t0);
    // Differs in engaged time so that the test can tell which of the two survived.
    TrailEntry second = left("k", 20, t0);
    PlaceTrail trail({first, second});
    EXPECT_EQ(trail.entries.size(), 1u);
    EXPECT_EQ(trail.entries.at("k"), first);
    EXPECT_FALSE(trail.current);
    EXPECT_FALSE(trail.lastTick);
}
