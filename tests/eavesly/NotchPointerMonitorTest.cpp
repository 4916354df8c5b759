/*
 * Drives a NotchPointerMonitor with a fake pointer and a fake clock, and checks which moves and
 * presses reach its callbacks, and when. The fixture appends the reported points to two vectors,
 * which a test reads after moving the pointer and advancing the clock. With a positive interval,
 * reports wait in Qt's event queue, so drain() must run before the vectors are read; with a zero
 * interval, moves arrive inside moveTo().
 */
#include "Eavesly/NotchPointerMonitor.h"
#include "Eavesly/fake/FakePointer.h"
#include "Platform/fake/FakeClock.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace eavesly;
using namespace std::chrono_literals;
using pinwell::platform::FakeClock;

namespace {

class PointerMonitorTest : public ::testing::Test {
protected:
    void start(double interval)
    {
        monitor.start(
            interval, [this](Point p) { moves.push_back(p); },
            [this](Point p) { clicks.push_back(p); });
    }
    void drain() { QCoreApplication::processEvents(); }

    FakeClock clock;
    FakePointer pointer;
    // Built from the pointer and clock above, so it must come after them: members are constructed
    // in this order and destroyed in reverse.
    NotchPointerMonitor monitor{pointer, pointer, clock};
    std::vector<Point> moves;
    std::vector<Point> clicks;
};

} // namespace

TEST_F(PointerMonitorTest, runsBetweenStartAndStop)
{
    EXPECT_FALSE(monitor.isRunning());
    start(0.05);
    EXPECT_TRUE(monitor.isRunning());
    EXPECT_EQ(pointer.listenerCount(), 1);
    monitor.stop();
    EXPECT_FALSE(monitor.isRunning());
    EXPECT_EQ(pointer.listenerCount(), 0);
}

TEST_F(PointerMonitorTest, startWhileRunningKeepsTheFirstCallbacks)
{
    start(0);
    int other = 0;
    monitor.start(
        0, [&](Point) { ++other; }, [&](Point) { ++other; });
    pointer.moveTo({1, 1});
    EXPECT_EQ(moves.size(), 1u);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(pointer.listenerCount(), 1);
}

TEST_F(PointerMonitorTest, movesAreThinnedToTheSampleInterval)
{
    start(0.05);
    pointer.moveTo({1, 1});
    clock.advance(30ms);
    pointer.moveTo({2, 2}); // thinned out: reported where the pointer is when 50 ms are up
    clock.advance(30ms);
    pointer.moveTo({3, 3}); // 10 ms after that report: thinned out again
    drain();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0], Point(1, 1));
    EXPECT_EQ(moves[1], Point(2, 2));
    clock.advance(40ms);
    drain();
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[2], Point(3, 3));
}

// A quick flick: the pointer's last move falls inside the interval after the one before it and
// nothing follows. Its position still arrives, once, when the interval is up.
TEST_F(PointerMonitorTest, theLastMoveIsAlwaysReported)
{
    start(0.05);
    pointer.moveTo({960, 1066});
    clock.advance(5ms);
    pointer.moveTo({1000, 1066});
    clock.advance(5ms);
    // At 10 ms this replaces the position from 5 ms as the one waiting. The report falls due at 50
    // ms, after the 40 ms step below.
    pointer.moveTo({200, 300});
    drain();
    ASSERT_EQ(moves.size(), 1u);
    clock.advance(40ms);
    drain();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1], Point(200, 300));
    clock.advance(1000ms);
    drain();
    EXPECT_EQ(moves.size(), 2u);
}

TEST_F(PointerMonitorTest, stoppingDropsAWaitingLastMove)
{
    start(0.05);
    pointer.moveTo({1, 1});
    pointer.moveTo({2, 2});
    // The first move is already queued and still arrives after stop(); the second waits for its
    // interval to end and is dropped.
    monitor.stop();
    clock.advance(100ms);
    drain();
    EXPECT_EQ(moves.size(), 1u);
}

TEST_F(PointerMonitorTest, positiveIntervalReportsAfterTheHandlerReturns)
{
    start(0.05);
    pointer.moveTo({5, 6});
    EXPECT_TRUE(moves.empty());
    drain();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], Point(5, 6));
}

TEST_F(PointerMonitorTest, zeroIntervalReportsEveryMoveAtOnce)
{
    start(0);
    pointer.moveTo({1, 1});
    pointer.moveTo({2, 2});
    EXPECT_EQ(moves.size(), 2u);
}

TEST_F(PointerMonitorTest, pressesAreNeverThinnedAndAlwaysComeLater)
{
    start(10);
    // The interval is 10 seconds and the clock stands still, yet both presses arrive.
    pointer.press({7, 8});
    pointer.press({9, 10});
    EXPECT_TRUE(clicks.empty());
    drain();
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1], Point(9, 10));
}

TEST_F(PointerMonitorTest, restartReportsTheFirstMoveAgain)
{
    start(1);
    pointer.moveTo({1, 1});
    monitor.stop();
    start(1);
    // No time has passed since the first move, so an interval carried over from the earlier run
    // would hold this one back.
    pointer.moveTo({2, 2});
    drain();
    EXPECT_EQ(moves.size(), 2u);
}

TEST_F(PointerMonitorTest, withoutPlatformEventsTheMonitorDoesNotRun)
{
    pointer.available = false;
    start(0);
    EXPECT_FALSE(monitor.isRunning());
}

TEST_F(PointerMonitorTest, tasksOfAGoneMonitorAreDropped)
{
    auto owned = std::make_unique<NotchPointerMonitor>(pointer, pointer, clock);
    int calls = 0;
    owned->start(
        0.05, [&](Point) { ++calls; }, [&](Point) { ++calls; });
    pointer.moveTo({1, 1});
    pointer.press({1, 1});
    // Unlike stop(), which lets a queued report through, destruction must discard the queued move
    // and press alike.
    owned.reset();
    drain();
    EXPECT_EQ(calls, 0);
}
