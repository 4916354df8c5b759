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
