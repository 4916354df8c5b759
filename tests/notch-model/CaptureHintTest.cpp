// The capture hint after leaving a page that was read for a while.
#include "ComposerTestModel.h"
#include "support/TestSupport.h"
#include "tests/support/notch-model/FakePanelRequests.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;
using namespace pinwell::test::composer;
using namespace std::chrono_literals;

namespace {

// Feeds place observations straight to the hint while the test moves the clock by hand. The hint
// is decided at the observation that leaves a page, so a test needs one observation to begin a
// visit and another to end it.
class CaptureHintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.preferences->setCaptureHintEnabled(true);
        t.preferences->setShowNotch(true);
        t.preferences->setContextPeeks(true);
        // With this setting a visit has to last 180 s; 179 s is too short.
        t.preferences->setCaptureHintDwell(CaptureHintDwell::three);
        vm.setPanelRequests(&panel);
    }
    // The flag separates a move within one application, which can raise the hint, from a switch to
    // another application, which ends the visit.
    static ContextObservation seen(const PinwellContext& place, bool applicationDidChange = false)
    {
        ContextObservation observation;
        observation.context = place;
        observation.reliability = ContextObservation::Reliability::reliable;
        observation.applicationDidChange = applicationDidChange;
        return observation;
    }
    // Reads page A for `dwell`, then moves to page B in the same browser.
    bool readThenMoveOn(std::chrono::seconds dwell)
    {
        // The first observation starts the visit to A. The second ends it, decides about the hint
        // and starts the visit to B at the same moment.
        vm.captureHint().evaluate(seen(pageA));
        t.advance(dwell);
        vm.captureHint().evaluate(seen(pageB));
        return vm.isCaptureHint();
    }

    // Declared before the model, so it is destroyed after it: the model is given this object's
    // address in SetUp.
    FakePanelRequests panel;
    ComposerTestModel t;
    // A reference into t, so t has to stay declared above it.
    NotchViewModel& vm = *t.model;
    const PinwellContext pageA = browserPage("https://example.com/a");
    const PinwellContext pageB = browserPage("https://example.com/b");
};

TEST_F(CaptureHintTest, LeavingAPageReadForTheDwellTimeShowsTheHint)
{
    // One second short of the dwell. The move still starts B's visit, which is why the next 180 s
    // count for B without another observation of it.
    EXPECT_FALSE(readThenMoveOn(179s));
    EXPECT_EQ(panel.captureHintPeeks, 0);
    // Page B has now been read; leaving it after exactly three minutes shows the hint for B.
    t.advance(180s);
    vm.captureHint().evaluate(seen(pageA));
    EXPECT_TRUE(vm.isCaptureHint());
    EXPECT_EQ(panel.captureHintPeeks, 1);
}

TEST_F(CaptureHintTest, TheDwellCountsFromTheFirstSightOfThePage)
{
    vm.captureHint().evaluate(seen(pageA));
    t.advance(100s);
    // 100 s and 80 s add up to exactly the 180 s needed. If the new title started a new visit,
    // only 80 s would count and no hint would show.
    PinwellContext retitled = pageA;
    retitled.windowTitle = "Another tab title";
    vm.captureHint().evaluate(seen(retitled)); // same address: the visit goes on
    t.advance(80s);
    vm.captureHint().evaluate(seen(pageB));
    EXPECT_TRUE(vm.isCaptureHint());
    EXPECT_EQ(panel.captureHintPeeks, 1);
    EXPECT_TRUE(t.preferences->captureHintLastShown());
}

TEST_F(CaptureHintTest, AnotherApplicationInBetweenEndsTheVisit)
{
    // 300 s is well over the dwell, so the time read is not what holds the hint back. The stop at
    // the editor is.
    vm.captureHint().evaluate(seen(pageA));
    t.advance(300s);
    vm.captureHint().evaluate(seen(editorPlace(), true));
    vm.captureHint().evaluate(seen(pageB, true));
    EXPECT_FALSE(vm.isCaptureHint());
}

TEST_F(CaptureHintTest, AnyDraftOrTheSettingOffBlocksTheHint)
{
    // A single space already counts as a draft. Both attempts read the page for the full 180 s, so
    // first the draft and then the setting is the only thing in the way.
    vm.drafts().setNoteDraft(" ");
    EXPECT_FALSE(readThenMoveOn(180s));
    vm.drafts().setNoteDraft("");
    t.preferences->setCaptureHintEnabled(false);
    EXPECT_FALSE(readThenMoveOn(180s));
    EXPECT_EQ(panel.captureHintPeeks, 0);
}

TEST_F(CaptureHintTest, OccasionallyMeansAtMostOnceAnHour)
{
    t.preferences->setCaptureHintFrequency(CaptureHintFrequency::occasionally);
    // Seconds since the last showing. 59 minutes is too recent and exactly 60 is enough. The
    // negative value puts the last showing a minute in the future, as after the clock was set
    // back, and that blocks the hint too.
    const std::pair<int, bool> cases[] = {{59 * 60, false}, {-60, false}, {60 * 60, true}};
    for (const auto& [secondsAgo, shows] : cases) {
        // A new model for each case, so no visit or showing carries over from the one before.
        ComposerTestModel fresh;
        fresh.preferences->setCaptureHintEnabled(true);
        fresh.preferences->setShowNotch(true);
        fresh.preferences->setContextPeeks(true);
        fresh.preferences->setCaptureHintFrequency(CaptureHintFrequency::occasionally);
        FakePanelRequests freshPanel;
        fresh.model->setPanelRequests(&freshPanel);
        fresh.model->captureHint().evaluate(seen(pageA));
        fresh.advance(180s);
        // Set after the dwell has passed, so the age is exact when the page is left. Set before
        // it, 59 minutes would have grown to 62 and the hint would show.
        fresh.preferences->setCaptureHintLastShown(fresh.clock.now().addSecs(-secondsAgo));
        fresh.model->captureHint().evaluate(seen(pageB));
        EXPECT_EQ(fresh.model->isCaptureHint(), shows) << secondsAgo;
    }
}

TEST_F(CaptureHintTest, APreviewShowsWithoutRecordingAShowing)
{
    // A preview needs no visit to a page. It leaves the date of the last showing unset, so it does
    // not use up a real one.
    EXPECT_TRUE(vm.captureHint().show(true));
    EXPECT_TRUE(vm.isCaptureHint());
    EXPECT_EQ(t.preferences->captureHintLastShown(), std::nullopt);
}

TEST_F(CaptureHintTest, APanelThatRefusesLeavesNothingShown)
{
    // The dwell is met but the panel declines the peek. The date must stay unset, or a hint nobody
    // saw would count as shown.
    panel.captureHintPeek = [] { return false; };
    EXPECT_FALSE(readThenMoveOn(180s));
    EXPECT_EQ(t.preferences->captureHintLastShown(), std::nullopt);
}

TEST_F(CaptureHintTest, ClickingTheHintOpensTheComposerForThePageLeft)
{
    // Goes through the view model instead of the hint alone, because the current context has to
    // follow the observations as well.
    vm.applyContextObservation(seen(pageA));
    t.advance(180s);
    vm.applyContextObservation(seen(pageB));
    ASSERT_TRUE(vm.isCaptureHint());
    EXPECT_EQ(vm.displayState(), NotchDisplayState::peeking);

    vm.openComposerFromCaptureHint();
    EXPECT_FALSE(vm.isCaptureHint());
    // The two places differ on purpose: the composer captures for A, the page that was read, while
    // the current context stays at B, the page now in front.
    EXPECT_EQ(vm.captureContext(), pageA);
    EXPECT_EQ(vm.currentContext(), pageB);
    EXPECT_EQ(vm.displayState(), NotchDisplayState::expanded);
    EXPECT_EQ(vm.drafts().linkDraft(), QString()); // no autofill from the hint
    EXPECT_EQ(panel.textFocus, 1);
}

TEST_F(CaptureHintTest, OncePerRunByDefault)
{
    vm.applyContextObservation(seen(pageA));
    t.advance(180s);
    vm.applyContextObservation(seen(pageB));
    ASSERT_TRUE(vm.isCaptureHint());
    t.advance(7s); // the peek ends by itself
    EXPECT_FALSE(vm.isCaptureHint());
    EXPECT_EQ(vm.displayState(), NotchDisplayState::hidden);

    t.advance(180s);
    // B has been in front for 7 + 180 = 187 s, longer than the dwell, so only the earlier showing
    // keeps the hint away.
    vm.applyContextObservation(seen(pageA));
    EXPECT_FALSE(vm.isCaptureHint());
    EXPECT_EQ(panel.captureHintPeeks, 1);
    EXPECT_TRUE(vm.captureHint().show(true)); // a preview still shows
}

} // namespace
