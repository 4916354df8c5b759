// The pill's waking, peek timing: the countdown, its pause under the pointer, the click that
// expands it, and the steps between woken cues.
#include "ControllerFixture.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test::controller;
using namespace std::chrono_literals;

namespace {

// Follows a peek on the test's clock, moving time forward in exact steps and looking at the
// display state on both sides of each limit. The constructor loads two cues and observes their
// place, which already leaves a peek showing; peek() dismisses that one and starts another with a
// known length. Hovering stops the countdown and leaving lets the rest of it run. Once the pill is
// expanded or shows the history, the countdown no longer hides it.
struct PeekTest : ::testing::Test {
    PeekTest()
    {
        t.load({cue, other});
        t.observe(editor);
    }
    // The dismissal clears whatever peek is still showing. startPeek() comes last, so the
    // countdown runs for the given seconds.
    void peek(double seconds)
    {
        t.model->dismiss();
        t.model->pillWaking().wake(cue, 3);
        t.model->pillWaking().startPeek(seconds);
    }
    NotchDisplayState shown() const { return t.model->displayState(); }

    Controller t;
    // Initialised before the constructor's body runs, so both cues are ready to be loaded there.
    // The smaller number is the newer note, which puts cue ahead of other in the presented order.
    Continuation cue = noteAt(editor, 30);
    Continuation other = noteAt(editor, 60);
};

TEST_F(PeekTest, APeekEndsWhenItsTimeIsUp)
{
    peek(3.0);
    t.advance(2999ms);
    EXPECT_EQ(shown(), NotchDisplayState::peeking);
    t.advance(1ms);
    EXPECT_EQ(shown(), NotchDisplayState::hidden);
    EXPECT_FALSE(t.model->isPeekHovered());
}

TEST_F(PeekTest, APeekWithAlmostNoTimeStillLastsAMoment)
{
    // One millisecond is asked for, but the peek lasts 50: still showing at 49, hidden at 50.
    peek(0.001);
    t.advance(49ms);
    EXPECT_EQ(shown(), NotchDisplayState::peeking);
    t.advance(1ms);
    EXPECT_EQ(shown(), NotchDisplayState::hidden);

    t.model->pillWaking().startPeek(0); // not a peek
    EXPECT_EQ(shown(), NotchDisplayState::hidden);
}

TEST_F(PeekTest, HoveringPausesThePeekAndLeavingResumesWithWhatWasLeft)
{
    peek(3.0);
    t.advance(1s);
    t.model->pillWaking().setPeekHovered(true);
    EXPECT_TRUE(t.model->isPeekHovered());
    t.advance(10s);
    EXPECT_EQ(shown(), NotchDisplayState::peeking) << "stays for the whole hover";
    t.model->pillWaking().setPeekHovered(true); // a second enter keeps the time of the first pause
    t.model->pillWaking().setPeekHovered(false);
    // One second was used before the hover, so two are left however long the pointer stayed:
    // showing at 1999 ms and hidden at 2000 ms.
    t.advance(1999ms);
    EXPECT_EQ(shown(), NotchDisplayState::peeking);
    t.advance(1ms);
    EXPECT_EQ(shown(), NotchDisplayState::hidden);
}

TEST_F(PeekTest, LeavingWithoutAPauseDoesNotRestartTheCountdown)
{
    peek(3.0);
    t.advance(2s);
    // Nothing was paused, so the countdown goes on and ends at 2 s + 1 s = 3 s. A restart here
    // would keep the pill up until 5 s.
    t.model->pillWaking().setPeekHovered(false);
    t.advance(1s);
    EXPECT_EQ(shown(), NotchDisplayState::hidden);
}

TEST_F(PeekTest, HoverOutsideAPeekChangesNothing)
{
    // The peek left by the constructor serves as the start; expanding it first, and dismissing it
    // later, gives the two states in which a hover must be ignored.
    EXPECT_EQ(shown(), NotchDisplayState::peeking);
    t.model->pillWaking().expandFromPeek();
    t.model->pillWaking().setPeekHovered(true);
    EXPECT_FALSE(t.model->isPeekHovered());
    t.model->dismiss();
    t.model->pillWaking().setPeekHovered(true);
    EXPECT_FALSE(t.model->isPeekHovered());
}

TEST_F(PeekTest, AClickExpandsThePeekAndItsCountdownNoLongerHides)
{
    peek(3.0);
    t.model->pillWaking().setPeekHovered(true);
    t.model->pillWaking().expandFromPeek();
    EXPECT_EQ(shown(), NotchDisplayState::expanded);
    EXPECT_FALSE(t.model->isPeekHovered());
    // The peek was paused when it was expanded. Leaving must not resume that countdown, or the
    // open card would close within the next 10 seconds.
    t.model->pillWaking().setPeekHovered(false);
    t.advance(10s);
    EXPECT_EQ(shown(), NotchDisplayState::expanded);
}

TEST_F(PeekTest, AWallClockSetBackDoesNotStretchAPausedPeek)
{
    peek(3.0);
    t.advance(1s);
    // Sets the wall clock back an hour in the middle of the peek. Time used measured by it would
    // be negative, and the rest would grow to over an hour; two seconds are really left, so three
    // are enough to hide the pill.
    t.clock.setWallTime(t.clock.now().addSecs(-3600));
    t.model->pillWaking().setPeekHovered(true);
    t.model->pillWaking().setPeekHovered(false);
    t.advance(3s);
    EXPECT_EQ(shown(), NotchDisplayState::hidden);
}

TEST_F(PeekTest, StepsBetweenWokenCuesKeepTheirOrder)
{
    ASSERT_EQ(t.model->presentedCueIDs(), (QList<QUuid>{cue.id, other.id}));
    // This cue is already among the presented ones, so the list and its order stay and just the
    // index moves to 1. A cue from outside the list, like the stranger below, replaces it with
    // itself alone.
    t.model->pillWaking().showReminder(other);
    EXPECT_EQ(shown(), NotchDisplayState::expanded);
    EXPECT_EQ(t.model->state(), NotchState{NotchState::Reminder{other.id}});
    EXPECT_EQ(t.model->presentedCueIDs(), (QList<QUuid>{cue.id, other.id}));
    EXPECT_EQ(t.model->pillWaking().presentedCueIndex(), 1);

    const Continuation stranger = noteAt(window("org.example.Other"));
    t.model->pillWaking().showReminder(stranger);
    EXPECT_EQ(t.model->presentedCueIDs(), QList<QUuid>{stranger.id});
}

} // namespace

TEST_F(PeekTest, TheHistoryOpensExpandedFromAPeekAndClosesToRest)
{
    peek(3.0);
    t.model->pillWaking().showHistory();
    EXPECT_EQ(shown(), NotchDisplayState::expanded);
    EXPECT_EQ(t.model->state().kind(), NotchState::Kind::history);
    t.advance(5s); // the peek's countdown no longer hides it
    EXPECT_EQ(shown(), NotchDisplayState::expanded);
    t.model->pillWaking().expandFromPeek(); // the panel's expansion leaves the list shown
    EXPECT_EQ(t.model->state().kind(), NotchState::Kind::history);

    // Closing the history goes to rest and does not bring back the cue whose peek it replaced.
    t.model->dismiss();
    EXPECT_EQ(shown(), NotchDisplayState::hidden);
    EXPECT_EQ(t.model->state().kind(), NotchState::Kind::sleeping);
}
