/*
 * Checks a clock that a test moves by hand, with its timers and its awaitable sleep. Time stands
 * still until advance is called. On the way to the new time, advance stops at due deadlines, so a
 * callback or a resumed coroutine reads its own due time rather than the end of the step. Wall
 * time can also be set apart from monotonic time, and both may be read from another thread.
 */
#include "Platform/fake/FakeClock.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace pinwell::platform;
using namespace std::chrono_literals;

TEST(FakeClock, timersFireInDeadlineOrderOnlyWhenAdvanced)
{
    FakeClock clock;
    const QDateTime start = clock.now();
    std::vector<std::pair<int, qint64>> fired;
    auto make = [&](int id, std::chrono::milliseconds after) {
        auto timer = clock.makeTimer();
        timer->setSingleShot(true);
        // The id is copied because it is a parameter of make, which has returned long before the
        // timer fires.
        timer->onTimeout = [&, id] { fired.push_back({id, start.msecsTo(clock.now())}); };
        timer->start(after);
        return timer;
    };
    auto late = make(1, 150ms);
    auto early = make(2, 70ms);
    auto tieFirst = make(3, 90ms);
    auto tieSecond = make(4, 90ms);

    clock.advance(69ms);
    EXPECT_TRUE(fired.empty());
    clock.advance(100ms);
    using P = std::pair<int, qint64>;
    // The clock goes from 69 to 169 ms in one call, yet callbacks record 70, 90 and 150. The two
    // timers due at 90 fire in the order they were started.
    EXPECT_EQ(fired, (std::vector<P>{{2, 70}, {3, 90}, {4, 90}, {1, 150}}));
    EXPECT_EQ(start.msecsTo(clock.now()), 169);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST(FakeClock, restartingOrStoppingATimerCancelsTheEarlierDeadline)
{
    FakeClock clock;
    int fired = 0;
    auto timer = clock.makeTimer();
    timer->setSingleShot(true);
    timer->onTimeout = [&] { ++fired; };
    timer->start(100ms);
    clock.advance(80ms);
    timer->start(100ms); // debounce: the deadline moves to 180 ms
    // This reaches 170 ms, past the first deadline of 100 but 10 short of the new one.
    clock.advance(90ms);
    EXPECT_EQ(fired, 0);
    clock.advance(10ms);
    EXPECT_EQ(fired, 1);
    timer->start(10ms);
    timer->stop();
    clock.advance(1s);
    EXPECT_EQ(fired, 1);
}

TEST(FakeClock, repeatingTimersAndTimersStartedByCallbacksFireWithinOneAdvance)
{
    FakeClock clock;
    std::vector<qint64> ticks;
    const auto start = clock.monotonic();
    auto poll = clock.makeTimer();
    // Declared outside the callback so that the timer outlives the tick that creates it; being
    // null also marks the first tick.
    std::unique_ptr<Timer> follow;
    poll->onTimeout = [&] {
        ticks.push_back((clock.monotonic() - start) / 1ms);
        if (!follow) {
            follow = clock.makeTimer();
            follow->setSingleShot(true);
            // Negated so these entries stand apart from the polling ones.
            follow->onTimeout = [&] { ticks.push_back(-((clock.monotonic() - start) / 1ms)); };
            follow->start(250ms);
        }
    };
    poll->start(1000ms);
    clock.advance(3100ms);
    // The tick at 1000 starts a 250 ms timer, which is due at 1250 and fires inside the same
    // advance. The next poll would be at 4000, beyond 3100.
    EXPECT_EQ(ticks, (std::vector<qint64>{1000, -1250, 2000, 3000}));
}

TEST(FakeClock, sleepResumesWhenTheClockPassesIt)
{
    FakeClock clock;
    std::vector<int> order;
    // The coroutine reads its captures through this lambda object, so the lambda must outlive the
    // suspended calls; id and d are copied into the coroutine's own frame.
    auto sleeper = [&](int id, std::chrono::milliseconds d) -> QCoro::Task<void> {
        co_await clock.sleep(d);
        order.push_back(id);
    };
    auto a = sleeper(1, 1500ms);
    auto b = sleeper(2, 750ms);
    clock.advance(1000ms);
    EXPECT_EQ(order, (std::vector<int>{2}));
    clock.advance(500ms);
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST(FakeClock, wallTimeCanJumpWithoutFiringTimers)
{
    FakeClock clock;
    int fired = 0;
    auto timer = clock.makeTimer();
    timer->setSingleShot(true);
    timer->onTimeout = [&] { ++fired; };
    timer->start(1s);
    const QDateTime jump = clock.now().addDays(2);
    // The jump is far longer than the one second left, but the timer's deadline follows monotonic
    // time.
    clock.setWallTime(jump);
    EXPECT_EQ(clock.now(), jump);
    EXPECT_EQ(fired, 0);
    clock.advance(1s);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(clock.now(), jump.addSecs(1));
}

// Actors read the time on their workers while the test moves it: every reading is one the test
// set, never a torn one (ThreadSanitizer reports the race when the time is not guarded).
TEST(FakeClock, anotherThreadReadsOnlyTimesTheTestSet)
{
    const QDateTime start(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);
    FakeClock clock(start);
    std::atomic<bool> done = false;
    std::atomic<int> reads = 0;
    // A plain int is enough: only the reader writes it, and the join comes before the test reads
    // it.
    int wrong = 0;
    std::thread reader([&] {
        while (!done) {
            const qint64 seconds = start.secsTo(clock.now());
            const auto elapsed = clock.monotonic();
            wrong += seconds < 0 || seconds > 200 || elapsed > 200s;
            ++reads;
        }
    });
    // Wait for a first reading so that the reader is already running when the time starts to move.
    while (reads == 0)
        std::this_thread::yield();
    for (int i = 0; i < 200; ++i) {
        clock.advance(1s);
        // Sets the wall time to its present value, so the writes double while the total stays 200
        // seconds.
        clock.setWallTime(clock.now());
    }
    done = true;
    reader.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(clock.now(), start.addSecs(200));
}
