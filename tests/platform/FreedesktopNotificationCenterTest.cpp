/*
 * Checks how a notification center turns requests into desktop notifications. An accepted request
 * is pending until the clock reaches its fire date; then it is sent to the server, and it counts
 * as delivered once the server has answered. Tests move time with the fake clock and read the
 * outcome from the fake server's lists of shown and closed notifications. The center keeps its
 * state in a JSON file, so a second center built on the same fixture plays the part of a restarted
 * program. The last test covers the encoding of that file without a center.
 */
#include "Platform/linux/FreedesktopNotificationCenter.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeNotificationServer.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace pinwell::platform;
using namespace std::chrono_literals;
using pinwell::test::await;

namespace {

// Records every interval a timer is started with, so a test can see what reaches the timers.
class RecordingClock final : public Clock {
public:
    explicit RecordingClock(FakeClock& inner) : m_inner(inner) {}
    QDateTime now() const override { return m_inner.now(); }
    std::chrono::nanoseconds monotonic() const override { return m_inner.monotonic(); }
    std::unique_ptr<Timer> makeTimer() override
    {
        // The timer gets a reference to this clock's list, so the clock must outlive the timers it
        // makes.
        return std::make_unique<RecordingTimer>(m_inner.makeTimer(), intervals);
    }
    std::vector<std::chrono::milliseconds> intervals;

private:
    class RecordingTimer final : public Timer {
    public:
        RecordingTimer(std::unique_ptr<Timer> inner, std::vector<std::chrono::milliseconds>& log)
            : m_inner(std::move(inner)), m_log(log)
        {
            // The wrapped timer calls back here, and this passes the call on to whatever onTimeout
            // holds at that moment. The callback is copied first, so it can replace or clear
            // onTimeout while it runs without destroying the function being executed. Capturing
            // this is sound because the wrapper owns the inner timer.
            m_inner->onTimeout = [this] {
                if (auto callback = onTimeout)
                    callback();
            };
        }
        void start(std::chrono::milliseconds interval) override
        {
            m_log.push_back(interval);
            // The single-shot flag is set on the wrapper, and the inner timer learns of it only
            // here. A change made after start therefore has no effect until the next start.
            m_inner->setSingleShot(m_singleShot);
            m_inner->start(interval);
        }
        void stop() override { m_inner->stop(); }
        bool isActive() const override { return m_inner->isActive(); }

    private:
        std::unique_ptr<Timer> m_inner;
        std::vector<std::chrono::milliseconds>& m_log;
    };
    FakeClock& m_inner;
};

// Equal arguments give equal requests, which lets a test compare a delivered request with a
// freshly built one. The identifier is also placed in the extra data, so that part differs between
// requests too.
NotificationRequest request(const QString& identifier, NotificationTrigger trigger,
                            const QString& body = QStringLiteral("Call Anna"))
{
    return {identifier,
            {QStringLiteral("Reminder due"), QString(), body, {{"cueID", identifier}}},
            trigger};
}

class FreedesktopNotificationCenterTest : public ::testing::Test {
protected:
    // The clock is a parameter so that a test can put a recording clock in front of the fake one.
    // Server and store path are the same on every call, so a later center finds what an earlier
    // one saved.
    std::unique_ptr<FreedesktopNotificationCenter> makeCenter(Clock& clock)
    {
        return std::make_unique<FreedesktopNotificationCenter>(server, clock, storePath());
    }
    QString storePath() const { return dir.filePath(QStringLiteral("Notifications.json")); }

    // The directory, clock and server belong to the fixture and so outlive the centers, which are
    // local to the test bodies.
    QTemporaryDir dir;
    FakeClock clock;
    std::shared_ptr<FakeNotificationServer> server = std::make_shared<FakeNotificationServer>();
};

} // namespace

TEST_F(FreedesktopNotificationCenterTest, firesARequestAtItsTimeAndRecordsTheDelivery)
{
    auto center = makeCenter(clock);
    const QDateTime start = clock.now();
    ASSERT_TRUE(await(center->add(request("A", TimeIntervalTrigger{90}))).isOk());

    // One millisecond short of 90 seconds, to show that the request does not fire early.
    clock.advance(89'999ms);
    EXPECT_TRUE(server->shown.empty());
    EXPECT_EQ(await(center->pendingRequests()).size(), 1u);

    clock.advance(1ms);
    ASSERT_EQ(server->shown.size(), 1u);
    EXPECT_EQ(server->shown[0].summary, "Reminder due");
    EXPECT_EQ(server->shown[0].body, "Call Anna");
    EXPECT_TRUE(await(center->pendingRequests()).empty());
    const auto delivered = await(center->deliveredNotifications());
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].request, request("A", TimeIntervalTrigger{90}));
    EXPECT_EQ(delivered[0].date, start.addSecs(90));
}

TEST_F(FreedesktopNotificationCenterTest, calendarTriggersFireAtTheWallTimeOfTheirZone)
{
    const QTimeZone berlin("Europe/Berlin");
    // The expected values are in UTC. Berlin is one hour ahead in January, so 10:15 becomes 9:15,
    // and two hours ahead in July, so 10:15:30 becomes 8:15:30. A missing second counts as zero.
    struct Case {
        CalendarTrigger trigger;
        QDateTime expected;
    } cases[] = {
        {{2026, 1, 5, 10, 15, std::nullopt, berlin}, QDateTime({2026, 1, 5}, {9, 15}, Qt::UTC)},
        {{2026, 7, 5, 10, 15, 30, berlin}, QDateTime({2026, 7, 5}, {8, 15, 30}, Qt::UTC)},
        {{2026, 1, 5, 9, 0, 1, QTimeZone::utc()}, QDateTime({2026, 1, 5}, {9, 0, 1}, Qt::UTC)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fireDate(c.trigger, clock.now()), c.expected)
            << qPrintable(c.expected.toString());
}

TEST_F(FreedesktopNotificationCenterTest, refusesRequestsThatNameNoRealTime)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN is listed because it fails every comparison, so a check for "zero or less" alone would
    // let it through. Infinity and 1e300 are positive but far too large for a date. The calendar
    // cases have a day that does not exist, an hour past 23, a five-digit year and an unknown
    // zone.
    const NotificationTrigger invalid[] = {
        TimeIntervalTrigger{0},
        TimeIntervalTrigger{-5},
        TimeIntervalTrigger{nan},
        TimeIntervalTrigger{inf},
        TimeIntervalTrigger{1e300},
        CalendarTrigger{2026, 2, 30, 10, 0, std::nullopt, QTimeZone::utc()},
        CalendarTrigger{2026, 1, 5, 25, 0, std::nullopt, QTimeZone::utc()},
        CalendarTrigger{10000, 1, 1, 0, 0, std::nullopt, QTimeZone::utc()},
        CalendarTrigger{2026, 1, 5, 10, 0, std::nullopt, QTimeZone("Not/AZone")},
    };
    auto center = makeCenter(clock);
    for (const auto& trigger : invalid) {
        const auto status = await(center->add(request("A", trigger)));
        ASSERT_TRUE(status.isError());
        EXPECT_EQ(status.error(), NotificationError::invalidTrigger);
    }
    const auto unnamed = await(center->add(request("", TimeIntervalTrigger{10})));
    ASSERT_TRUE(unnamed.isError());
    EXPECT_EQ(unnamed.error(), NotificationError::emptyIdentifier);
    // Neither a bad trigger nor an empty identifier may leave anything behind, be it a pending
    // entry or a running timer.
    EXPECT_TRUE(await(center->pendingRequests()).empty());
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(FreedesktopNotificationCenterTest, aLaterRequestWithTheSameIdentifierReplacesTheFirst)
{
    auto center = makeCenter(clock);
    ASSERT_TRUE(await(center->add(request("A", TimeIntervalTrigger{10}, "old"))).isOk());
    ASSERT_TRUE(await(center->add(request("B", TimeIntervalTrigger{20}))).isOk());
    // The replacement takes over the fire date as well as the text: A is now due at 30 seconds,
    // after B at 20.
    ASSERT_TRUE(await(center->add(request("A", TimeIntervalTrigger{30}, "new"))).isOk());

    const auto pending = await(center->pendingRequests());
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].identifier, "B");
    EXPECT_EQ(pending[1].content.body, "new");

    // Passes 10, 20 and 30 seconds. Two notifications rather than three show that the replaced
    // deadline at 10 was dropped.
    clock.advance(30s);
    ASSERT_EQ(server->shown.size(), 2u);
    EXPECT_EQ(server->shown[1].body, "new");
}

TEST_F(FreedesktopNotificationCenterTest, farFutureTimesReachTheTimerInShortSteps)
{
    // Declared before the center, so it is destroyed after it; the center's timers write to this
    // clock's list.
    RecordingClock recording(clock);
    auto center = makeCenter(recording);
    ASSERT_TRUE(await(center->add(request("A", TimeIntervalTrigger{60 * 86400.0}))).isOk());
    ASSERT_TRUE(await(center->add(request("B", TimeIntervalTrigger{3e9}))).isOk()); // ~95 years

    // Sixty days are 5,184,000,000 ms, more than a signed 32-bit millisecond count can hold
    // (2,147,483,647, not quite 25 days). The wait has to be cut into steps, and the steps must
    // still add up to the exact millisecond.
    clock.advance(std::chrono::hours(24 * 60) - 1ms);
    EXPECT_TRUE(server->shown.empty());
    clock.advance(1ms);
    ASSERT_EQ(server->shown.size(), 1u);

    ASSERT_FALSE(recording.intervals.empty());
    // 24 days are 2,073,600,000 ms, which still fits in 32 bits.
    EXPECT_LE(FreedesktopNotificationCenter::longestTimerStep, std::chrono::hours(24 * 24));
    for (const auto interval : recording.intervals) {
        EXPECT_GE(interval.count(), 0);
        EXPECT_LE(interval, FreedesktopNotificationCenter::longestTimerStep);
    }
    // B is still waiting, so its huge delay neither overflowed into an early delivery nor got
    // lost.
    EXPECT_EQ(await(center->pendingRequests()).size(), 1u);
}

// After the computer slept, or the wall clock was set forward, a request whose time has passed
// fires within one step instead of when the monotonic wait would end.
TEST_F(FreedesktopNotificationCenterTest, aJumpOfTheWallClockIsNoticedWithinOneStep)
{
    auto center = makeCenter(clock);
    ASSERT_TRUE(await(center->add(request("A", TimeIntervalTrigger{8 * 3600.0}))).isOk());
    // The request is now an hour overdue by wall time, while no monotonic time has passed. Only
    // looking at the wall clock again after a step can reveal this.
    clock.setWallTime(clock.now().addSecs(9 * 3600));
    clock.advance(FreedesktopNotificationCenter::longestTimerStep);
    ASSERT_EQ(server->shown.size(), 1u);
}

TEST_F(FreedesktopNotificationCenterTest, requestsKeptAcrossRestartsAndOverdueOnesFireAtStart)
{
    {
        // The inner scope destroys the first center before the wall clock jumps, so B can be
        // delivered only by the second one.
        auto center = makeCenter(clock);
        ASSERT_TRUE(await(center->add(request("A", TimeIntervalTrigger{60}))).isOk());
        ASSERT_TRUE(await(center->add(request("B", TimeIntervalTrigger{3600}))).isOk());
        clock.advance(60s);
        ASSERT_EQ(server->shown.size(), 1u);
    }
    // The program was not running while B came due.
    clock.setWallTime(clock.now().addSecs(7200));
    auto center = makeCenter(clock);
    EXPECT_EQ(await(center->deliveredNotifications()).size(), 1u);
    // Building the center loads B but does not fire it, although it is overdue. It is shown only
    // once timers get to run.
    EXPECT_EQ(await(center->pendingRequests()).size(), 1u);
    // Moves no time, but lets a timer that is already due fire.
    clock.advance(0ms);
    ASSERT_EQ(server->shown.size(), 2u);
    const auto delivered = await(center->deliveredNotifications());
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[1].request.identifier, "B");
    // The delivery date is the moment of showing, not the date asked for: B was due at 3600
    // seconds and appears at 7260.
    EXPECT_EQ(delivered[1].date, clock.now());
}

TEST_F(FreedesktopNotificationCenterTest, bodyIsEscapedOnlyForAServerThatReadsMarkup)
{
    // The subtitle, when there is one, goes on a line above the body, and an empty part adds no
    // blank line. With body-markup both parts are escaped; without it the characters stay as
    // typed. Cleaning removes single control characters, not whole sequences: the escape character
    // before "[31m" goes, but the visible "[31m" remains. A carriage return followed by a line
    // feed gives one break, not two.
    struct Case {
        QStringList capabilities;
        QString subtitle;
        QString body;
        QString shown;
    } cases[] = {
        {{"body"}, "", "<b>Tom & Jerry</b>", "<b>Tom & Jerry</b>"},
        {{"body", "body-markup"}, "", "<b>Tom & Jerry</b>", "&lt;b&gt;Tom &amp; Jerry&lt;/b&gt;"},
        {{"body", "body-markup"}, "Mon 5 <Jan>", "a&b", "Mon 5 &lt;Jan&gt;\na&amp;b"},
        {{"body"}, "Mon 5 Jan", "", "Mon 5 Jan"},
        // Control characters go; line breaks and tabs stay, a carriage return becomes a break.
        {{"body"},
         "Mon\x07 5 Jan",
         QString("a\tb\r\nc\rd\x1b[31me\x7f\u0085f") + QChar(0) + "g",
         "Mon 5 Jan\na\tb\nc\nd[31mefg"},
        {{"body", "body-markup"}, "", "line one\nline\x0btwo\x0c<3", "line one\nlinetwo&lt;3"},
    };
    auto center = makeCenter(clock);
    for (const auto& c : cases) {
        // One center serves all cases, so a changed capability list has to take effect with the
        // next notification.
        server->serverCapabilities = c.capabilities;
        auto r = request("A", TimeIntervalTrigger{1}, c.body);
        r.content.subtitle = c.subtitle;
        ASSERT_TRUE(await(center->add(r)).isOk());
        clock.advance(1s);
        ASSERT_FALSE(server->shown.empty());
        // The identifier is the same in each round and the shown list keeps growing, so the last
        // entry is the one for this case.
        EXPECT_EQ(server->shown.back().body, c.shown);
        EXPECT_EQ(server->shown.back().summary, "Reminder due");
    }
}

TEST_F(FreedesktopNotificationCenterTest, aServerThatDoesNotAnswerMeansNotAuthorizedAndNoDelivery)
{
    server->available = false;
    auto center = makeCenter(clock);
    EXPECT_FALSE(await(center->isAuthorized()));
    // Adding does not depend on the server, so it succeeds even while nothing answers.
    ASSERT_TRUE(await(center->add(request("A", TimeIntervalTrigger{5}))).isOk());
    clock.advance(5s);
    // The request is used up when its time comes: it is neither kept for another try nor listed as
    // delivered.
    EXPECT_TRUE(await(center->pendingRequests()).empty());
    EXPECT_TRUE(await(center->deliveredNotifications()).empty());

    server->available = true;
    // The same center now gives a different answer, so an earlier refusal must not be remembered.
    EXPECT_TRUE(await(center->isAuthorized()));
}

TEST_F(FreedesktopNotificationCenterTest, removalsStopPendingRequestsAndCloseShownOnes)
{
    auto center = makeCenter(clock);
    ASSERT_TRUE(await(center->add(request("A", TimeIntervalTrigger{5}))).isOk());
    ASSERT_TRUE(await(center->add(request("B", TimeIntervalTrigger{5}))).isOk());
    ASSERT_TRUE(await(center->add(request("C", TimeIntervalTrigger{50}))).isOk());
    clock.advance(5s);
    ASSERT_EQ(server->shown.size(), 2u);

    // Unknown identifiers are ignored, here and in the next call.
    center->removePendingRequests({"C", "nothing"});
    center->removeDeliveredNotifications({"A", "nothing"});
    // An empty list removes nothing; it does not mean "all". B has to remain delivered below.
    center->removeDeliveredNotifications({});
    ASSERT_EQ(server->closed.size(), 1u);
    // A notification is closed by the handle the server gave when it was posted, not by the
    // request's identifier.
    EXPECT_EQ(server->closed[0], server->shown[0].posted);
    const auto delivered = await(center->deliveredNotifications());
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].request.identifier, "B");

    // Goes well past the 50 seconds C was due at. The shown list is a log that closing does not
    // shorten, so it stays at two.
    clock.advance(100s);
    EXPECT_EQ(server->shown.size(), 2u);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(FreedesktopNotificationCenterTest, aNotificationRemovedWhileBeingShownIsClosedAtOnce)
{
    auto center = makeCenter(clock);
    ASSERT_TRUE(await(center->add(request("A", TimeIntervalTrigger{5}))).isOk());
    ASSERT_TRUE(await(center->add(request("B", TimeIntervalTrigger{5}))).isOk());
    // Holds back the server's answers, so that showing A is still under way when the test removes
    // it.
    server->answers.hold();
    clock.advance(5s);
    // Two requests are due but one answer is awaited: the center waits for A's before it goes on
    // to B.
    EXPECT_EQ(server->answers.waitingCount(), 1);
    // The answer, and with it the handle needed for closing, has not arrived yet. The center must
    // remember the removal and close A when it does.
    center->removeDeliveredNotifications({"A"});
    server->answers.release();

    ASSERT_EQ(server->shown.size(), 2u);
    ASSERT_EQ(server->closed.size(), 1u);
    // A was shown all the same, so it must be closed; B passes through untouched.
    EXPECT_EQ(server->closed[0], server->shown[0].posted);
    const auto delivered = await(center->deliveredNotifications());
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].request.identifier, "B");
}

TEST_F(FreedesktopNotificationCenterTest, showingAnIdentifierAgainReplacesTheShownNotification)
{
    auto center = makeCenter(clock);
    ASSERT_TRUE(await(center->add(request("A", TimeIntervalTrigger{5}))).isOk());
    clock.advance(5s);
    // A is no longer pending but still on display, so this is a new request whose delivery has to
    // replace the old notification.
    ASSERT_TRUE(await(center->add(request("A", TimeIntervalTrigger{5}, "again"))).isOk());
    clock.advance(5s);
    ASSERT_EQ(server->shown.size(), 2u);
    ASSERT_EQ(server->closed.size(), 1u);
    // The first notification is the one closed, and the delivered list keeps a single entry for
    // the identifier.
    EXPECT_EQ(server->closed[0], server->shown[0].posted);
    const auto delivered = await(center->deliveredNotifications());
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].request.content.body, "again");
}

TEST_F(FreedesktopNotificationCenterTest, anUnreadableStoreIsKeptAsideAndNotOverwritten)
{
    {
        // The scope closes the file, so its contents are on disk before a center reads it.
        QFile file(storePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{ not json");
    }
    {
        // A damaged store gives an empty center, not a failure. The add that follows saves to the
        // usual path, which would destroy the old contents had they not been moved aside.
        auto center = makeCenter(clock);
        EXPECT_TRUE(await(center->pendingRequests()).empty());
        ASSERT_TRUE(await(center->add(request("A", TimeIntervalTrigger{5}))).isOk());
    }
    QFile aside(storePath() + ".unreadable");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), "{ not json");
    // A third reading shows that the new store at the usual path is sound and holds A.
    auto center = makeCenter(clock);
    EXPECT_EQ(await(center->pendingRequests()).size(), 1u);
}

TEST(NotificationStore, encodesAndDecodesEveryField)
{
    NotificationStore store;
    store.pending.push_back(
        {{"sandbox-note-reminder-1",
          {"Reminder due",
           "Mon, Jan 5, 2026, 10:15 AM",
           "Call Anna",
           {{"cueID", "1"}, {"reminderDate", 1767604500.25}}},
          CalendarTrigger{2026, 1, 5, 10, 15, 1, QTimeZone("America/New_York")}},
         QDateTime({2026, 1, 5}, {15, 15, 1}, Qt::UTC)});
    // The half second in both the interval and the fire date would be lost if times were stored in
    // whole seconds.
    store.pending.push_back(
        {{"2", {"Something is waiting in Safari", "", "Link", {}}, TimeIntervalTrigger{1.5}},
         QDateTime({2026, 1, 5}, {9, 0, 1, 500}, Qt::UTC)});
    // The id is the largest unsigned 32-bit value, so it would not survive being stored as a
    // signed 32-bit number.
    store.delivered.push_back({{store.pending[1].request, QDateTime({2026, 1, 4}, {8, 0}, Qt::UTC)},
                               NotificationServer::Posted{4294967295u, ":1.7@abc"}});
    // A delivered entry may lack a handle, and that must come back as missing rather than as an id
    // of zero.
    store.delivered.push_back(
        {{store.pending[0].request, QDateTime({2026, 1, 4}, {8, 0}, Qt::UTC)}, std::nullopt});

    EXPECT_EQ(NotificationStore::decode(store.encode()), store);
    // Decoding gives up on the whole text when the top level is not an object or the version is
    // not the expected one.
    EXPECT_EQ(NotificationStore::decode("[]"), std::nullopt);
    EXPECT_EQ(NotificationStore::decode(R"({"version":2,"pending":[]})"), std::nullopt);
    // Within a readable store, damage is limited to the entry concerned: x has no trigger or fire
    // date and is dropped, while y is kept although it has no content.
    const auto partial = NotificationStore::decode(
        R"({"version":1,"pending":[{"identifier":"x"},{"identifier":"y","trigger":{"seconds":3},"fireDate":5}]})");
    ASSERT_TRUE(partial);
    ASSERT_EQ(partial->pending.size(), 1u);
    EXPECT_EQ(partial->pending[0].request.identifier, "y");
}
