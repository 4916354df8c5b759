#include "Eavesly/Animation.h"
#include "Eavesly/detail/AnimatedValue.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace eavesly;
using detail::AnimatedValue;

TEST(Animation, curvesRunFromZeroToOneOverTheirDuration)
{
    for (const auto& a :
         {Animation::easeIn(0.2), Animation::easeOut(0.2), Animation::easeInOut(0.2),
          Animation::linear(0.2), Animation::timingCurve(0.4, 0, 0.2, 1, 0.2)}) {
        EXPECT_EQ(a.progress(-1), 0);
        EXPECT_EQ(a.progress(0.2), 1);
        double previous = 0;
        for (int i = 1; i < 20; ++i) {
            const double p = a.progress(0.01 * i);
            EXPECT_GE(p, previous);
            previous = p;
        }
    }
    EXPECT_NEAR(Animation::easeInOut(1).progress(0.5), 0.5, 1e-6);
    EXPECT_LT(Animation::easeIn(1).progress(0.5), 0.5);
    EXPECT_GT(Animation::easeOut(1).progress(0.5), 0.5);
    EXPECT_NEAR(Animation::linear(1).progress(0.25), 0.25, 1e-12);
}

TEST(AnimatedValue, curveHonoursDelayAndEndsOnTarget)
{
    AnimatedValue v(0);
    v.animateTo(100, Animation::easeOut(0.2).delayed(0.1), 10);
    v.advance(10.05);
    EXPECT_EQ(v.value(), 0);
    v.advance(10.2);
    EXPECT_GT(v.value(), 50);
    EXPECT_LT(v.value(), 100);
    v.advance(10.31);
    EXPECT_EQ(v.value(), 100);
    EXPECT_TRUE(v.isSettled());
}

TEST(AnimatedValue, criticallyDampedSpringSettlesWithoutOvershoot)
{
    AnimatedValue v(0);
    v.animateTo(300, Animation::spring(0.3, 1.0), 0);
    double t = 0;
    while (!v.isSettled() && t < 5) {
        t += 1.0 / 60;
        v.advance(t);
        EXPECT_LE(v.value(), 300.0001);
    }
    EXPECT_TRUE(v.isSettled());
    EXPECT_EQ(v.value(), 300);
    EXPECT_LT(t, 1.5);
}

TEST(AnimatedValue, underdampedSpringOvershoots)
{
    AnimatedValue v(0);
    v.animateTo(100, Animation::spring(0.3, 0.5), 0);
    double peak = 0;
    for (double t = 0; t < 3; t += 1.0 / 120) {
        v.advance(t);
        peak = std::max(peak, v.value());
    }
    EXPECT_GT(peak, 110);
    EXPECT_TRUE(v.isSettled());
}

TEST(AnimatedValue, springIsFrameRateIndependent)
{
    AnimatedValue fine(0), coarse(0);
    fine.animateTo(100, Animation::spring(0.42, 0.8), 0);
    coarse.animateTo(100, Animation::spring(0.42, 0.8), 0);
    for (int i = 1; i <= 24; ++i)
        fine.advance(i / 120.0);
    coarse.advance(0.2);
    EXPECT_NEAR(fine.value(), coarse.value(), 1e-9);
}

TEST(AnimatedValue, retargetedSpringKeepsItsVelocity)
{
    AnimatedValue v(0);
    v.animateTo(100, Animation::spring(0.42, 0.8), 0);
    v.advance(0.1);
    const double value = v.value();
    const double velocity = v.velocity();
    ASSERT_GT(velocity, 0);
    v.animateTo(0, Animation::spring(0.3, 1.0), 0.1);
    v.advance(0.1 + 1e-4);
    // Heading back, but still carried forward by the momentum it had.
    EXPECT_GT(v.value(), value);
    EXPECT_NEAR(v.velocity(), velocity, std::abs(velocity) * 0.2);
}

TEST(AnimatedValue, sameTargetDoesNotRestart)
{
    AnimatedValue v(0);
    v.animateTo(10, Animation::linear(1), 0);
    v.advance(0.5);
    v.animateTo(10, Animation::linear(1), 0.5);
    v.advance(1.0);
    EXPECT_EQ(v.value(), 10);
    EXPECT_TRUE(v.isSettled());
}

TEST(AnimatedValue, zeroDurationJumps)
{
    AnimatedValue v(3);
    v.animateTo(7, Animation::linear(0), 0);
    EXPECT_EQ(v.value(), 7);
    EXPECT_TRUE(v.isSettled());
}
