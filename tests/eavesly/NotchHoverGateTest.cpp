#include "Eavesly/NotchHoverGate.h"
#include "Platform/fake/FakeClock.h"

#include <gtest/gtest.h>

using namespace eavesly;
using namespace std::chrono_literals;
using pinwell::platform::FakeClock;

namespace {

class HoverGateTest : public ::testing::Test {
protected:
    HoverGateTest()
    {
        gate.onOpen = [this] { ++opens; };
    }

    FakeClock clock;
    NotchHoverGate gate{0.15, 0.1, clock};
    int opens = 0;
};

} // namespace

TEST_F(HoverGateTest, opensAfterTheDelay)
{
    gate.pointerEntered();
    EXPECT_TRUE(gate.isPending());
    clock.advance(149ms);
    EXPECT_EQ(opens, 0);
    clock.advance(1ms);
    EXPECT_EQ(opens, 1);
    EXPECT_FALSE(gate.isPending());
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(HoverGateTest, exitOnAnIdleGateDoesNothing)
{
    gate.pointerExited();
    EXPECT_FALSE(gate.isPending());
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(HoverGateTest, secondEntryKeepsTheFirstOpenTime)
{
    gate.pointerEntered();
    clock.advance(100ms);
    gate.pointerEntered();
    clock.advance(50ms);
    EXPECT_EQ(opens, 1);
}

TEST_F(HoverGateTest, returnWithinTheGraceStillOpensOnTime)
{
    gate.pointerEntered();
    clock.advance(50ms);
    gate.pointerExited();
    clock.advance(50ms);
    gate.pointerEntered();
    clock.advance(50ms);
    EXPECT_EQ(opens, 1);
}

TEST_F(HoverGateTest, stayingAwayForTheGraceCancelsTheOpen)
{
    gate.pointerEntered();
    clock.advance(20ms);
    gate.pointerExited();
    clock.advance(100ms);
    EXPECT_FALSE(gate.isPending());
    clock.advance(1s);
    EXPECT_EQ(opens, 0);
}

TEST_F(HoverGateTest, openFiresEvenThoughThePointerLeftWhenTheGraceIsLonger)
{
    gate.cancelGrace = 0.5;
    gate.pointerEntered();
    clock.advance(100ms);
    gate.pointerExited();
    clock.advance(50ms);
    EXPECT_EQ(opens, 1);
    // The grace runs on alone and ends quietly; a new entry starts a new wait.
    gate.pointerEntered();
    EXPECT_TRUE(gate.isPending());
    clock.advance(150ms);
    EXPECT_EQ(opens, 2);
}

TEST_F(HoverGateTest, secondExitDoesNotRestartTheGrace)
{
    gate.pointerEntered();
    gate.pointerExited();
    clock.advance(60ms);
    gate.pointerExited();
    clock.advance(40ms);
    EXPECT_FALSE(gate.isPending());
}

TEST_F(HoverGateTest, cancelImmediatelyStopsBothWaits)
{
    gate.pointerEntered();
    gate.pointerExited();
    gate.cancelImmediately();
    EXPECT_FALSE(gate.isPending());
    EXPECT_EQ(clock.activeTimerCount(), 0);
    clock.advance(1s);
    EXPECT_EQ(opens, 0);
}

TEST_F(HoverGateTest, withoutACallbackTheGateReturnsToIdleSilently)
{
    gate.onOpen = nullptr;
    gate.pointerEntered();
    clock.advance(150ms);
    EXPECT_FALSE(gate.isPending());
}

TEST_F(HoverGateTest, delaysAreReadWhenAWaitStarts)
{
    gate.pointerEntered();
    gate.openDelay = 1;
    clock.advance(150ms);
    EXPECT_EQ(opens, 1);
    gate.pointerEntered();
    clock.advance(150ms);
    EXPECT_EQ(opens, 1);
    clock.advance(850ms);
    EXPECT_EQ(opens, 2);
}
