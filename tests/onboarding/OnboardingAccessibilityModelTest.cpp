/*
 * Checks how the accessibility step's model asks for trust, polls for the grant and switches
 * recognition on. FakeSystem plays the session: the model reads its flags and calls its actions,
 * which leave counts behind. Tests set the flags, call build(), then advance the fake clock to let
 * polls run. A request leaves a pending opt-in that the next observed grant uses up and that
 * stopping the poll discards.
 */
#include "Pinwell/onboarding/OnboardingAccessibilityModel.h"
#include "Platform/fake/FakeClock.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace pinwell {
namespace {

using namespace std::chrono_literals;

// The session's switch and the recognition setting, with a record of what the model asked for.
struct FakeSystem {
    bool trusted = false;
    bool recognition = false;
    int prompts = 0;
    int settingsOpened = 0;
    int recognitionSwitchedOn = 0;

    // The callbacks capture this object, so it must outlive the model and keep its address.
    OnboardingAccessibilityModel::Actions actions()
    {
        return {
            .readTrust = [this] { return trusted; },
            .readRecognitionEnabled = [this] { return recognition; },
            .onEnableRecognition =
                [this] {
                    ++recognitionSwitchedOn;
                    recognition = true;
                },
            .prompt = [this] { ++prompts; },
            .openSettings = [this] { ++settingsOpened; },
        };
    }
};

struct AccessibilityStep : ::testing::Test {
    // Declared before `model`, as is the clock, so both are destroyed after the model that uses
    // them.
    FakeSystem system;
    platform::FakeClock clock;
    std::unique_ptr<OnboardingAccessibilityModel> model;

    // Call it after setting the flags, because the model takes its first reading while it is
    // built. A second call replaces the earlier model.
    void build()
    {
        model = std::make_unique<OnboardingAccessibilityModel>(system.actions(), clock);
    }
};

TEST_F(AccessibilityStep, ReadsTrustAndRecognitionWhenBuilt)
{
    system.trusted = true;
    system.recognition = true;
    build();
    EXPECT_TRUE(model->isTrusted());
    EXPECT_TRUE(model->isRecognitionEnabled());
    EXPECT_FALSE(model->requestAttempted());
    EXPECT_FALSE(model->isPolling());
}

TEST_F(AccessibilityStep, RequestWhileTrustedSwitchesRecognitionOnWithoutPromptOrPoll)
{
    system.trusted = true;
    build();
    model->requestAccess();
    EXPECT_EQ(system.recognitionSwitchedOn, 1);
    EXPECT_TRUE(model->isRecognitionEnabled());
    // With trust in place the request is settled at once, so nothing stays pending for a later
    // poll.
    EXPECT_FALSE(model->hasPendingRecognitionOptIn());
    EXPECT_EQ(system.prompts, 0);
    EXPECT_FALSE(model->requestAttempted());
    EXPECT_FALSE(model->isPolling());
}

TEST_F(AccessibilityStep, FirstRequestPromptsAndLaterRequestsOpenTheSettings)
{
    build();
    QSignalSpy attempted(model.get(), &OnboardingAccessibilityModel::requestAttemptedChanged);
    model->requestAccess();
    EXPECT_EQ(system.prompts, 1);
    EXPECT_EQ(system.settingsOpened, 0);
    EXPECT_TRUE(model->requestAttempted());
    EXPECT_EQ(attempted.count(), 1);
    EXPECT_TRUE(model->isPolling());

    // Asking again goes to the settings instead of prompting twice. It must not announce a change
    // or add a second timer either.
    model->requestAccess();
    EXPECT_EQ(system.prompts, 1);
    EXPECT_EQ(system.settingsOpened, 1);
    EXPECT_EQ(attempted.count(), 1);
    EXPECT_EQ(clock.activeTimerCount(), 1);
}

TEST_F(AccessibilityStep, GrantDuringAPendingRequestShowsWithinHalfASecondAndSwitchesOnOnce)
{
    build();
    QSignalSpy trust(model.get(), &OnboardingAccessibilityModel::isTrustedChanged);
    model->requestAccess();
    // The switch goes on between two polls: 1200 ms is no multiple of half a second, and the next
    // 500 ms, up to 1700 ms, takes in the poll at 1500 ms.
    clock.advance(1200ms);
    EXPECT_FALSE(model->isTrusted());

    system.trusted = true;
    clock.advance(500ms);
    EXPECT_TRUE(model->isTrusted());
    EXPECT_EQ(trust.count(), 1);
    EXPECT_EQ(system.recognitionSwitchedOn, 1);
    EXPECT_FALSE(model->hasPendingRecognitionOptIn());

    // The poll runs on until it is stopped, and leaves recognition alone from now on.
    system.recognition = false;
    clock.advance(2s);
    EXPECT_TRUE(model->isPolling());
    EXPECT_EQ(system.recognitionSwitchedOn, 1);
    EXPECT_FALSE(model->isRecognitionEnabled());
}

TEST_F(AccessibilityStep, GrantWithoutARequestOrAfterStoppingLeavesRecognitionAlone)
{
    for (bool requestThenStop : {false, true}) {
        // Assigns in place, so the address captured by the callbacks stays valid while the flags
        // and counts start afresh for the second round.
        system = {};
        build();
        if (requestThenStop) {
            model->requestAccess();
            model->stopPolling();
            EXPECT_FALSE(model->isPolling());
        }
        // Polling again after a stop must not revive the request made before it: the grant is
        // seen, but recognition stays off.
        model->startPolling();
        system.trusted = true;
        clock.advance(500ms);
        EXPECT_TRUE(model->isTrusted()) << requestThenStop;
        EXPECT_EQ(system.recognitionSwitchedOn, 0) << requestThenStop;
        EXPECT_FALSE(model->isRecognitionEnabled()) << requestThenStop;
    }
}

TEST_F(AccessibilityStep, RestartingThePollKeepsOneAndStopEndsIt)
{
    build();
    model->startPolling();
    clock.advance(300ms);
    // The restart at 300 ms moves the next poll from 500 to 800 ms. At 600 ms the grant is
    // therefore still unseen, and 200 ms later it shows.
    model->startPolling();
    EXPECT_EQ(clock.activeTimerCount(), 1);

    system.trusted = true;
    clock.advance(300ms); // the restarted poll is not due yet
    EXPECT_FALSE(model->isTrusted());
    clock.advance(200ms);
    EXPECT_TRUE(model->isTrusted());

    model->stopPolling();
    system.trusted = false;
    clock.advance(2s);
    // Once stopped, the model keeps its last reading although trust has gone.
    EXPECT_TRUE(model->isTrusted());
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

} // namespace
} // namespace pinwell
