#include "Pinwell/model/CaptureHint.h"
#include "Pinwell/model/DeletionCountdown.h"
#include "Pinwell/model/NotchAnimationStyle.h"
#include "Platform/fake/FakeClock.h"

#include <gtest/gtest.h>

using namespace pinwell;

TEST(PresentationValues, rawValues)
{
    EXPECT_EQ(fromRawValue<NotchAnimationStyle>(u"gentleSpring"),
              NotchAnimationStyle::gentleSpring);
    EXPECT_EQ(fromRawValue<NotchAnimationStyle>(u"gentle spring"), std::nullopt);
    EXPECT_EQ(fromRawValue<NotchAnimationStyle>(u"Smooth"), std::nullopt);
    EXPECT_EQ(rawValue(NotchAnimationStyle::minimal), "minimal");
    EXPECT_EQ(allCases<NotchAnimationStyle>().size(), 5u);

    EXPECT_EQ(fromRawValue<CaptureHintFrequency>(u"occasionally"),
              CaptureHintFrequency::occasionally);
    EXPECT_EQ(fromRawValue<CaptureHintFrequency>(u"Session"), std::nullopt);

    for (int minutes : {0, 2, 4, 6, 9, 11, -1})
        EXPECT_EQ(captureHintDwellFromRawValue(minutes), std::nullopt) << minutes;
    EXPECT_EQ(captureHintDwellFromRawValue(10), CaptureHintDwell::ten);
    EXPECT_EQ(rawValue(CaptureHintDwell::three), 3);
}

TEST(DeletionCountdown, progress)
{
    DeletionCountdown running{5, 5, 100};
    EXPECT_DOUBLE_EQ(running.progress(false, 102.5), 0.5);
    EXPECT_DOUBLE_EQ(running.progress(true, 102.5), 0.6);
    EXPECT_DOUBLE_EQ(running.progress(false, 99), 1.0); // asked before its start
    EXPECT_DOUBLE_EQ(running.progress(false, 1000), 0.0);

    DeletionCountdown paused{4, 3, std::nullopt};
    EXPECT_DOUBLE_EQ(paused.progress(false, 0), 0.75);
    EXPECT_DOUBLE_EQ(paused.progress(false, 1e9), 0.75);

    DeletionCountdown over{2, 5, std::nullopt};
    EXPECT_DOUBLE_EQ(over.progress(false, 0), 1.0);
    DeletionCountdown zero{0, 1, std::nullopt};
    EXPECT_DOUBLE_EQ(zero.progress(false, 0), 1.0);
    zero.remaining = 0;
    EXPECT_DOUBLE_EQ(zero.progress(false, 0), 0.0);
}

TEST(DeletionCountdown, pauseAndResume)
{
    DeletionCountdown countdown = DeletionCountdown::started(5, 10);
    EXPECT_EQ(countdown, (DeletionCountdown{5, 5, 10}));
    countdown.pause(12);
    EXPECT_DOUBLE_EQ(countdown.remaining, 3);
    EXPECT_FALSE(countdown.isRunning());
    countdown.pause(14); // a second pause subtracts nothing
    EXPECT_DOUBLE_EQ(countdown.remaining, 3);
    countdown.resume(20);
    EXPECT_EQ(countdown.startedAt, 20);
    EXPECT_DOUBLE_EQ(countdown.progress(false, 21.5), 0.3);
    countdown.pause(19); // clock read before the start: nothing subtracted
    EXPECT_DOUBLE_EQ(countdown.remaining, 3);

    EXPECT_DOUBLE_EQ(DeletionCountdown::started(0, 0).duration, 0.001);
    EXPECT_DOUBLE_EQ(DeletionCountdown::started(-3, 0).remaining, 0.001);
}

TEST(DeletionCountdown, clockOriginIsTakenOnce)
{
    platform::FakeClock clock;
    const double first = deletionCountdownTime(clock);
    clock.advance(std::chrono::milliseconds(1500));
    EXPECT_DOUBLE_EQ(deletionCountdownTime(clock) - first, 1.5);
    EXPECT_EQ(deletionCountdownClockOrigin(clock), deletionCountdownClockOrigin(clock));
}

TEST(NotchAnimationStyle, motions)
{
    using A = eavesly::Animation;
    const eavesly::NotchMotion smooth = motion(NotchAnimationStyle::smooth, false);
    EXPECT_EQ(smooth.expand, A::spring(0.38, 0.84));
    EXPECT_EQ(smooth.collapse, A::spring(0.24, 1.0));
    EXPECT_EQ(smooth.peek, A::spring(0.4, 0.7));
    EXPECT_EQ(smooth.hover, A::easeOut(0.12));
    EXPECT_EQ(smooth.contentMorph, A::easeInOut(0.17));
    EXPECT_EQ(smooth.highlight, A::easeInOut(0.1));
    EXPECT_DOUBLE_EQ(smooth.hoverScale, 1.012);
    EXPECT_DOUBLE_EQ(smooth.peekScale, 1.02);

    const eavesly::NotchMotion fluid = motion(NotchAnimationStyle::fluid, false);
    EXPECT_EQ(fluid.expand, A::timingCurve(0.22, 0.68, 0, 1, 0.38));
    EXPECT_EQ(fluid.collapse, A::easeInOut(0.26));
    EXPECT_EQ(motion(NotchAnimationStyle::gentleSpring, false).hover, A::spring(0.28, 0.9));
    EXPECT_EQ(motion(NotchAnimationStyle::bouncy, false).peek, A::spring(0.36, 0.68));
    EXPECT_EQ(motion(NotchAnimationStyle::minimal, false).contentMorph, A::easeInOut(0.12));

    for (NotchAnimationStyle style : allCases<NotchAnimationStyle>()) {
        SCOPED_TRACE(rawValue(style).toStdString());
        const bool scales =
            style != NotchAnimationStyle::fluid && style != NotchAnimationStyle::minimal;
        const eavesly::NotchMotion m = motion(style, false);
        EXPECT_EQ(m.hoverScale > 1.0, scales);
        EXPECT_EQ(m.peekScale > 1.0, scales);
        for (bool reduce : {false, true}) {
            const eavesly::NotchMotion any = motion(style, reduce);
            EXPECT_DOUBLE_EQ(any.contentRevealDuration, 0.16);
            EXPECT_DOUBLE_EQ(any.contentRevealDelay, 0.065);
            EXPECT_DOUBLE_EQ(any.contentHideDuration, 0.08);
            EXPECT_DOUBLE_EQ(any.expandedUnmountDelay, 0.3);
            EXPECT_DOUBLE_EQ(any.peekDuration, 0.22);
        }
    }

    const eavesly::NotchMotion reduced = motion(NotchAnimationStyle::smooth, true);
    EXPECT_EQ(reduced, motion(NotchAnimationStyle::bouncy, true));
    EXPECT_EQ(reduced.expand, A::easeOut(0.2));
    EXPECT_EQ(reduced.collapse, A::easeOut(0.2));
    EXPECT_EQ(reduced.peek, A::easeOut(0.2));
    EXPECT_EQ(reduced.hover, A::easeOut(0.12));
    EXPECT_EQ(reduced.contentMorph, A::easeInOut(0.2));
    EXPECT_EQ(reduced.highlight, A::easeInOut(0.1));
    EXPECT_DOUBLE_EQ(reduced.hoverScale, 1.0);
    EXPECT_DOUBLE_EQ(reduced.peekScale, 1.0);
}
