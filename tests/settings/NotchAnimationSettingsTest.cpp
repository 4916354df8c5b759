/*
 * Checks the preview of the notch animation: a button plays a timed run on a miniature, and a menu
 * chooses the style. The fixture opens the notch page before each test, and time moves just when a
 * test advances the controller's clock, so phases can be checked to the millisecond. Pressing the
 * button starts the playback, whose phase the miniature follows. Choosing a style, turning on
 * reduced motion or leaving the page must end a run and return it to the collapsed state.
 */
#include "SettingsFixture.h"

#include "Eavesly/ReduceMotion.h"
#include "Pinwell/notch/NotchAnimationMotion.h"
#include "Pinwell/settings/NotchAnimationPreviewPlayback.h"
#include "Pinwell/settings/NotchAnimationSample.h"
#include "Pinwell/settings/NotchAnimationSettings.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellSelectionMenu.h"

#include <QAccessible>
#include <QTest>

namespace pinwell::test {
namespace {

using eavesly::NotchPhase;
using namespace std::chrono_literals;

// A source that reports reduced motion at all times, put in place of the one in use during a test.
class ReducedMotion final : public eavesly::ReduceMotionSource {
public:
    bool shouldReduceMotion() const override { return true; }
};

struct AnimationGroup : SettingsFixture {
    // Selects the section and opens the view, so the tests can use group() and playback() at once.
    void SetUp() override
    {
        SettingsFixture::SetUp();
        router.setSelection(PinwellSettingsSection::notch);
        open();
    }
    void TearDown() override
    {
        // The source is shared by the whole process, so it is cleared here in case a test ended
        // before clearing it itself.
        eavesly::setReduceMotionSource(nullptr);
        SettingsFixture::TearDown();
    }
    NotchAnimationSettings& group() const { return *view->findChild<NotchAnimationSettings*>(); }
    NotchAnimationPreviewPlayback& playback() const { return group().playback(); }
    QString buttonValue() const
    {
        // The cast goes to a reference, so it throws if the button does not also implement
        // AccessibleControl.
        return dynamic_cast<AccessibleControl&>(group().previewButton()).accessibleValue();
    }
    void press() { QTest::mouseClick(&group().previewButton(), Qt::LeftButton); }
};

// A screen reader hears the state before what the button does, and is told when it changes.
TEST_F(AnimationGroup, thePreviewSaysWhetherItPlaysInItsDescription)
{
    QAccessibleInterface* accessible =
        QAccessible::queryAccessibleInterface(&group().previewButton());
    ASSERT_NE(accessible, nullptr);
    const QString hint = "Plays a sample here without opening the real notch";
    EXPECT_EQ(accessible->text(QAccessible::Description), "Ready, " + hint);
    press();
    EXPECT_EQ(accessible->text(QAccessible::Description), "Playing, " + hint);
}

TEST_F(AnimationGroup, aRunPeeksExpandsCollapsesAndIsReadyAgainOnTime)
{
    EXPECT_EQ(buttonValue(), "Ready");
    press();
    EXPECT_EQ(buttonValue(), "Playing");
    struct Moment {
        std::chrono::milliseconds at;
        NotchPhase phase;
        bool playing;
    };
    // The steps come at 120 ms (peek), 770 ms (expand), 1670 ms (collapse) and 2020 ms (ready).
    // Three of them are also checked one millisecond earlier. From 1670 ms the phase is already
    // collapsed, but the run still counts as playing for another 350 ms.
    const Moment moments[] = {
        {119ms, NotchPhase::collapsed, true},  {120ms, NotchPhase::peeking, true},
        {769ms, NotchPhase::peeking, true},    {770ms, NotchPhase::expanded, true},
        {1670ms, NotchPhase::collapsed, true}, {2019ms, NotchPhase::collapsed, true},
        {2020ms, NotchPhase::collapsed, false}};
    std::chrono::milliseconds elapsed{0};
    for (const Moment& moment : moments) {
        // The moments are counted from the press, so the clock moves by the difference: 119, 1,
        // 649, 1, 900, 349 and 1 ms.
        controller.advance(moment.at - elapsed);
        elapsed = moment.at;
        EXPECT_EQ(playback().phase(), moment.phase) << moment.at.count() << " ms";
        EXPECT_EQ(playback().isPlaying(), moment.playing) << moment.at.count() << " ms";
        EXPECT_EQ(group().sample().phase(), moment.phase) << "the miniature follows";
    }
    EXPECT_EQ(buttonValue(), "Ready");
    EXPECT_EQ(controller.preferences->notchAnimationStyle(), NotchAnimationStyle::smooth)
        << "the preview changes no setting";
}

TEST_F(AnimationGroup, pressingAgainStartsOverAndTheFirstRunChangesNothingMore)
{
    press();
    controller.advance(800ms);
    EXPECT_EQ(playback().phase(), NotchPhase::expanded);
    press();
    EXPECT_EQ(playback().phase(), NotchPhase::collapsed) << "snaps back";
    EXPECT_TRUE(playback().isPlaying());
    // The new run counts from the second press: at 119 ms it is still collapsed, one more
    // millisecond brings the peek, and 1900 more reach its end at 2020 ms.
    controller.advance(119ms);
    EXPECT_EQ(playback().phase(), NotchPhase::collapsed)
        << "the first run's collapse step would have come now";
    controller.advance(1ms);
    EXPECT_EQ(playback().phase(), NotchPhase::peeking);
    controller.advance(1900ms);
    EXPECT_FALSE(playback().isPlaying());
}

TEST_F(AnimationGroup, choosingAnotherStyleStopsTheRunAndStoresTheStyle)
{
    QStringList names;
    for (const auto& option : group().styleMenu().options())
        names << option.title;
    EXPECT_EQ(names, QStringList({"Smooth", "Gentle Spring", "Bouncy", "Fluid", "Minimal"}));
    press();
    controller.advance(800ms);
    // Made at 800 ms, in the expanded phase, so the stop is visible as a return to collapsed.
    group().styleMenu().setSelection(int(NotchAnimationStyle::bouncy));
    EXPECT_EQ(controller.preferences->notchAnimationStyle(), NotchAnimationStyle::bouncy);
    EXPECT_EQ(controller.defaults->stringValue("preferences.notchAnimationStyle"), "bouncy");
    EXPECT_EQ(group().styleMenu().displayText(), "Bouncy");
    EXPECT_EQ(playback().phase(), NotchPhase::collapsed);
    EXPECT_EQ(buttonValue(), "Ready");
    // Reads the geometry the miniature is heading for, so no time has to pass before the check.
    EXPECT_EQ(group().sample().target().width, 102) << "the collapsed miniature";
}

TEST_F(AnimationGroup, reduceMotionSwitchesTheNoteStopsTheRunAndFlattensThePeek)
{
    controller.preferences->setNotchAnimationStyle(NotchAnimationStyle::bouncy);
    EXPECT_EQ(group().note(), "Changes the motion, not when a cue appears or how long it stays.");
    press();
    // 200 ms lies between the peek at 120 ms and the expansion at 770 ms, so the miniature has its
    // peek scale.
    controller.advance(200ms);
    EXPECT_EQ(group().sample().target().scale,
              motion(NotchAnimationStyle::bouncy, false).peekScale);
    ReducedMotion reduced;
    // Setting the source must be noticed at once: the note changes and the run stops with no other
    // call between.
    eavesly::setReduceMotionSource(&reduced);
    EXPECT_EQ(group().note(), "Reduce Motion is on. Pinwell uses reduced motion for every style.");
    EXPECT_FALSE(playback().isPlaying());
    // A run can still be started and reaches the peek at the same time as before; what differs is
    // the scale.
    press();
    controller.advance(200ms);
    EXPECT_EQ(playback().phase(), NotchPhase::peeking);
    EXPECT_EQ(group().sample().target().scale, motion(NotchAnimationStyle::bouncy, true).peekScale);
    // The source is a local object of this test, so it is taken out before it goes out of scope.
    eavesly::setReduceMotionSource(nullptr);
}

TEST_F(AnimationGroup, leavingThePageStopsTheRun)
{
    press();
    controller.advance(800ms);
    // Leaving in the middle of a run must stop it, and coming back must show the collapsed state
    // instead of resuming.
    router.setSelection(PinwellSettingsSection::general);
    EXPECT_FALSE(playback().isPlaying());
    router.setSelection(PinwellSettingsSection::notch);
    EXPECT_EQ(playback().phase(), NotchPhase::collapsed);
    EXPECT_EQ(buttonValue(), "Ready");
}

TEST_F(AnimationGroup, theMiniatureSettlesOnEachPhasesGeometry)
{
    press();
    controller.advance(800ms);
    // Now at 1400 ms, which is 630 ms after the expansion began and still before the collapse at
    // 1670 ms.
    controller.advance(600ms); // the expand spring has long settled
    const NotchAnimationSample::Geometry expanded = group().sample().current();
    // The geometry comes from a moving animation, so it is compared within a tolerance.
    EXPECT_NEAR(expanded.width, 228, 0.5);
    EXPECT_NEAR(expanded.height, 76, 0.5);
    EXPECT_NEAR(expanded.contentOpacity, 1, 0.01);
    // Now at 2400 ms, 730 ms after the collapse began, by which time the miniature must be at
    // rest.
    controller.advance(1000ms);
    const NotchAnimationSample::Geometry collapsed = group().sample().current();
    EXPECT_NEAR(collapsed.width, 102, 0.5);
    EXPECT_NEAR(collapsed.contentOpacity, 0, 0.01);
    EXPECT_FALSE(group().sample().isAnimating());
}

} // namespace
} // namespace pinwell::test
