/*
 * Drives a spring-moved number with a fake clock, so that time passes only when a test advances
 * it. The tests follow the number through its value, its valueChanged signals and the clock's
 * count of active timers. Together they hold it to one rule: a timer runs while the number is
 * moving, and none is left once it has arrived, jumped or been finished early.
 */
#include "Pinwell/dashboard/SpringMotion.h"
#include "Platform/fake/FakeClock.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace pinwell {
namespace {

using namespace std::chrono_literals;

TEST(SpringMotion, springsToItsTargetAndThenRunsNoTimer)
{
    // The distance travelled is 1, so the overshoot reads as a share of it: 0.02 lets the number
    // reach 1.02.
    const struct {
        SpringMotion::Spring spring;
        double allowedOvershoot;
    } cases[] = {
        {SpringMotion::dashboard, 0.02}, // a little bounce at most
        {{0.28, 1.0}, 0.0},              // critically damped: never past the target
    };
    for (const auto& c : cases) {
        platform::FakeClock clock;
        SpringMotion motion(clock, c.spring, 0, 0.001);
        QSignalSpy frames(&motion, &SpringMotion::valueChanged);
        motion.moveTo(1, true);
        EXPECT_TRUE(motion.isMoving());
        EXPECT_EQ(clock.activeTimerCount(), 1);
        clock.advance(100ms);
        // After 100 ms the number must be clearly on its way but not yet there, which rules out
        // both a stalled motion and a jump.
        EXPECT_GT(motion.value(), 0.1) << c.spring.response;
        EXPECT_LT(motion.value(), 0.95) << c.spring.response;
        double highest = motion.value();
        // The bound of 100 steps, 1.6 seconds of fake time, keeps a spring that never settles from
        // hanging the test; it fails on isMoving() below instead. The peak is sampled after every
        // step, because the final value alone would hide an overshoot.
        for (int i = 0; i < 100 && motion.isMoving(); ++i) {
            clock.advance(16ms);
            highest = std::max(highest, motion.value());
        }
        EXPECT_FALSE(motion.isMoving()) << c.spring.response;
        // An exact comparison: the motion must end on the target itself, not merely close to it.
        EXPECT_EQ(motion.value(), 1);
        EXPECT_LE(highest, 1 + c.allowedOvershoot) << c.spring.response;
        EXPECT_EQ(clock.activeTimerCount(), 0);
        EXPECT_GT(frames.count(), 10);
        // The last signal has to carry the final value, or a listener that follows only the
        // signals would stop short of it.
        EXPECT_EQ(frames.last().at(0).toDouble(), 1);
        // Settled, it stays still.
        const qsizetype settled = frames.count();
        clock.advance(1s);
        EXPECT_EQ(frames.count(), settled);
    }
}

TEST(SpringMotion, aJumpArrivesAtOnceAndStopsAMotionUnderWay)
{
    platform::FakeClock clock;
    SpringMotion motion(clock, SpringMotion::dashboard, 32, 0.5);
    QSignalSpy changes(&motion, &SpringMotion::valueChanged);
    motion.moveTo(180, false);
    EXPECT_EQ(motion.value(), 180);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(clock.activeTimerCount(), 0);
    motion.moveTo(180, false); // already there: nothing to tell
    // Asking for an animated move to the present value must not start a timer either.
    motion.moveTo(180, true);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(clock.activeTimerCount(), 0);

    motion.moveTo(32, true);
    clock.advance(50ms);
    // 50 ms into the way from 180 back to 32, finish() puts the number on its target without
    // further time passing.
    motion.finish();
    EXPECT_EQ(motion.value(), 32);
    EXPECT_FALSE(motion.isMoving());
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST(SpringMotion, aNewTargetMidwayTurnsBackFromWhereTheNumberIs)
{
    platform::FakeClock clock;
    SpringMotion motion(clock, SpringMotion::dashboard, 0, 0.001);
    motion.moveTo(1, true);
    clock.advance(96ms);
    const double midway = motion.value();
    // The number must have left 0 by now, or turning back to 0 would prove nothing.
    ASSERT_GT(midway, 0.1);
    motion.moveTo(0, true);
    EXPECT_EQ(motion.value(), midway); // no jump when the target changes
    clock.advance(16ms);
    // Still carried forward a little by its speed, then on its way back.
    EXPECT_NEAR(motion.value(), midway, 0.2);
    clock.advance(1s);
    EXPECT_NEAR(motion.value(), 0, 1e-9);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

} // namespace
} // namespace pinwell
