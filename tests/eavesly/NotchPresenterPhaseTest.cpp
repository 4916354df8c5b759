/*
 * Checks how a NotchPresenter moves between its collapsed, peeking and expanded phases under
 * calls, pointer moves, presses and elapsed time. A test builds a presenter with make(), usually
 * installs it so that it has a panel, and then feeds it the fake pointer and steps the fake clock,
 * often to 1 ms before a deadline and then onto it. The panel's focus, mouse settings and input
 * region are checked beside the phase, because a phase change does not update them in every case.
 * Screen points have y growing upward, while the input region is measured from the panel's top
 * left corner.
 */
#include "PresenterFixture.h"

#include <QSignalSpy>

using namespace eavesly;
using namespace std::chrono_literals;
using eavesly::test::PresenterTest;

namespace {

constexpr Point belowPill{756, 930}; // 20 points below the collapsed hit rectangle

} // namespace

TEST_F(PresenterTest, clickExpansionTakesTheKeyboardOthersOnlyRaise)
{
    for (auto reason : {NotchExpandReason::click, NotchExpandReason::hover,
                        NotchExpandReason::programmatic, NotchExpandReason::launch}) {
        // A fresh presenter for each reason: expanding one that is already expanded changes only
        // its reason, so a reused one would not show what the reason does to the focus.
        auto presenter = make();
        install(*presenter);
        presenter->expand(reason);
        EXPECT_EQ(presenter->phase(), NotchPhase::expanded);
        EXPECT_EQ(presenter->expandReason(), reason);
        EXPECT_EQ(presenter->panel()->isFocusWindow(), reason == NotchExpandReason::click);
        EXPECT_TRUE(presenter->panel()->isVisible());
        EXPECT_FALSE(presenter->panel()->ignoresMouseEvents());
        EXPECT_TRUE(presenter->panel()->acceptsMouseMovedEvents());
        ASSERT_EQ(presenter->panel()->inputRegion().size(), 1u);
        // In panel coordinates: the expanded surface is 540 wide in a 660 wide panel, which leaves
        // 60 on either side for the shadow.
        EXPECT_EQ(presenter->panel()->inputRegion()[0], QRect(60, 0, 540, 292));
    }
}

TEST_F(PresenterTest, collapseResignsAndStopsTakingInput)
{
    auto presenter = make();
    install(*presenter);
    // Opened by a click because that is the reason that takes the keyboard; otherwise there would
    // be no focus to resign.
    presenter->expand(NotchExpandReason::click);
    presenter->collapse();
    EXPECT_EQ(presenter->phase(), NotchPhase::collapsed);
    EXPECT_EQ(presenter->expandReason(), std::nullopt);
    EXPECT_FALSE(presenter->panel()->isFocusWindow());
    EXPECT_TRUE(presenter->panel()->ignoresMouseEvents());
    EXPECT_FALSE(presenter->panel()->acceptsMouseMovedEvents());
    // Presses on the surface as it is drawn stay with it; none reach the window below.
    EXPECT_EQ(presenter->panel()->inputRegion(),
              std::vector{presenter->container()->surfaceRect().toAlignedRect()});
}

TEST_F(PresenterTest, reExpandingChangesOnlyTheReason)
{
    auto presenter = make();
    install(*presenter);
    presenter->expand(NotchExpandReason::programmatic);
    moveTo(expandedInside); // the pointer has been on the surface
    QSignalSpy phases(presenter.get(), &NotchPresenter::phaseChanged);
    QSignalSpy reasons(presenter.get(), &NotchPresenter::expandReasonChanged);
    presenter->expand(NotchExpandReason::launch);
    EXPECT_EQ(phases.count(), 0);
    EXPECT_EQ(reasons.count(), 1);
    moveTo(outside); // still counts as entered: leaving collapses
    // No clock step is needed: with the configuration used here the surface closes as soon as the
    // pointer leaves it.
    EXPECT_EQ(presenter->phase(), NotchPhase::collapsed);
}

TEST_F(PresenterTest, refusedExpansionChangesNothing)
{
    auto presenter = make();
    install(*presenter);
    presenter->shouldExpand = [](NotchExpandReason r) { return r != NotchExpandReason::hover; };
    moveTo(pill);
    // Well past the 150 ms hover delay, so it is the refusal that keeps the surface closed and not
    // a lack of time.
    clock.advance(200ms);
    EXPECT_EQ(presenter->phase(), NotchPhase::collapsed);
    // The refused attempt leaves nothing behind: a reason the hook accepts still opens the
    // surface.
    presenter->expand(NotchExpandReason::programmatic);
    EXPECT_EQ(presenter->phase(), NotchPhase::expanded);
}

TEST_F(PresenterTest, hoverOpensAfterTheDelayAndLeavingCloses)
{
    auto presenter = make();
    install(*presenter);
    moveTo(pill);
    clock.advance(149ms);
    EXPECT_EQ(presenter->phase(), NotchPhase::collapsed);
    clock.advance(1ms);
    EXPECT_EQ(presenter->phase(), NotchPhase::expanded);
    EXPECT_EQ(presenter->expandReason(), NotchExpandReason::hover);
    EXPECT_FALSE(presenter->panel()->isFocusWindow());
    moveTo(outside);
    EXPECT_EQ(presenter->phase(), NotchPhase::collapsed);
}

TEST_F(PresenterTest, briefExitWithinTheGraceStillOpens)
{
    auto presenter = make();
    install(*presenter);
    moveTo(pill);
    clock.advance(50ms);
    moveTo(outside);
    clock.advance(50ms);
    moveTo(pill);
    // This makes 150 ms since the first entry, 50 of them spent outside. Had the opening timer
    // been restarted on the return, only 50 ms would have run and the surface would still be
    // closed.
    clock.advance(50ms);
    EXPECT_EQ(presenter->phase(), NotchPhase::expanded);
}

// A quick pass whose opening delay ends within the grace after the pointer left: the surface
// opens, and closes after the exit delay though the pointer, now at rest, sends no move.
TEST_F(PresenterTest, aPassThatOpensAfterThePointerLeftClosesWithoutAnotherMove)
{
    auto config = syncConfiguration();
    config.expandedPointerExitDelay = 0.3;
    auto presenter = make(config);
    install(*presenter);
    moveTo(pill);
    clock.advance(100ms);
    moveTo(outside);
    clock.advance(50ms);
    EXPECT_EQ(presenter->phase(), NotchPhase::expanded);
    // The exit delay runs from the opening at 150 ms, not from the departure at 100 ms. Counted
    // from the departure it would end at 400 ms, but the surface is still open at 449 and closes
    // at 450.
    clock.advance(299ms);
    EXPECT_EQ(presenter->phase(), NotchPhase::expanded);
    clock.advance(1ms);
    EXPECT_EQ(presenter->phase(), NotchPhase::collapsed);
}

TEST_F(PresenterTest, commandOpenedSurfaceStaysOpenUntilThePointerHasBeenOnIt)
{
    auto config = syncConfiguration();
    config.expandedPointerExitDelay = 0.3;
    auto presenter = make(config);
    install(*presenter);
    presenter->expand(NotchExpandReason::programmatic);
    // The pointer has not been on the surface yet, so these outside moves are no departure and
    // start no exit delay, though the clock then runs 1 s.
    moveTo(outside);
    moveTo({outside.x + 10, outside.y});
    clock.advance(1s);
    EXPECT_EQ(presenter->phase(), NotchPhase::expanded);

    moveTo(expandedInside);
    moveTo(outside);
    clock.advance(200ms);
    moveTo(expandedInside); // back in time: the collapse is cancelled
    clock.advance(1s);
    EXPECT_EQ(presenter->phase(), NotchPhase::expanded);

    moveTo(outside);
    // The full 300 ms again: the 200 ms used up by the cancelled exit are not carried over.
    clock.advance(299ms);
    EXPECT_EQ(presenter->phase(), NotchPhase::expanded);
    clock.advance(1ms);
    EXPECT_EQ(presenter->phase(), NotchPhase::collapsed);
}

TEST_F(PresenterTest, outsideClickCollapsesUnlessRefused)
{
    auto presenter = make();
    install(*presenter);
    presenter->expand(NotchExpandReason::click);
    press(expandedInside);
    EXPECT_EQ(presenter->phase(), NotchPhase::expanded);

    // Refuses points with x of 50 or less, so the press at (10, 10) leaves the surface open and
    // the one at outside closes it.
    presenter->shouldDismissForOutsideClick = [](Point p) { return p.x > 50; };
    press({10, 10});
    EXPECT_EQ(presenter->phase(), NotchPhase::expanded);
    press(outside);
    EXPECT_EQ(presenter->phase(), NotchPhase::collapsed);
    EXPECT_FALSE(presenter->panel()->isFocusWindow());
}

TEST_F(PresenterTest, outsideClickWithTheRuleOffChangesNothing)
{
    auto config = syncConfiguration();
    config.collapsesOnOutsideClick = false;
    auto presenter = make(config);
    install(*presenter);
    presenter->expand(NotchExpandReason::click);
    press(outside);
    EXPECT_EQ(presenter->phase(), NotchPhase::expanded);
}

TEST_F(PresenterTest, clickOnThePillOrAnInteractivePeekExpands)
{
    auto presenter = make();
    install(*presenter);
    press(pill);
    EXPECT_EQ(presenter->phase(), NotchPhase::expanded);
    EXPECT_EQ(presenter->expandReason(), NotchExpandReason::click);
    EXPECT_TRUE(presenter->panel()->isFocusWindow());

    // showPeek() enters the peek even from the expanded phase, where peek() is ignored. With false
    // the panel lets the mouse through and a press on the peek does not expand it.
    presenter->showPeek(false);
    press({756, 930}); // inside the peek's taller rectangle
    EXPECT_EQ(presenter->phase(), NotchPhase::peeking);
    EXPECT_TRUE(presenter->panel()->ignoresMouseEvents());

    presenter->showPeek(true);
    EXPECT_FALSE(presenter->panel()->ignoresMouseEvents());
    // The peek's hit rectangle is 296 by 67, centred in the 660 wide panel: (660 - 296) / 2 = 182.
    // On screen it covers y 915 to 982, so the press at 930 hits it although it misses the
    // collapsed one, which ends at 950.
    EXPECT_EQ(presenter->panel()->inputRegion()[0], QRect(182, 0, 296, 67));
    press({756, 930});
    EXPECT_EQ(presenter->phase(), NotchPhase::expanded);
}

TEST_F(PresenterTest, hoveringAPeekNeverExpandsIt)
{
    auto presenter = make();
    install(*presenter);
    presenter->showPeek(true);
    moveTo(pill);
    // Far beyond the 150 ms hover delay, so a peek must prevent the hover opening and not merely
    // postpone it.
    clock.advance(1s);
    EXPECT_EQ(presenter->phase(), NotchPhase::peeking);
}

TEST_F(PresenterTest, peekEndsByItselfAfterItsDuration)
{
    auto presenter = make();
    install(*presenter);
    presenter->peek();
    EXPECT_EQ(presenter->phase(), NotchPhase::peeking);
    clock.advance(299ms);
    EXPECT_EQ(presenter->phase(), NotchPhase::peeking);
    clock.advance(1ms);
    EXPECT_EQ(presenter->phase(), NotchPhase::collapsed);
    // Only the phase: the panel keeps the peek's mouse settings.
    EXPECT_FALSE(presenter->panel()->ignoresMouseEvents());
}

TEST_F(PresenterTest, overACanvasAPeekThatEndsByItselfLetsPressesThroughAgain)
{
    auto config = syncConfiguration();
    // The canvas makes the difference from the test above: here the end of the peek also resets
    // the panel's mouse settings and its input region.
    config.expandedCanvasHeight = 400;
    auto presenter = make(config);
    install(*presenter);
    presenter->peek();
    EXPECT_FALSE(presenter->panel()->ignoresMouseEvents());
    clock.advance(300ms);
    EXPECT_EQ(presenter->phase(), NotchPhase::collapsed);
    EXPECT_TRUE(presenter->panel()->ignoresMouseEvents());
    EXPECT_EQ(presenter->panel()->inputRegion(),
              std::vector{presenter->container()->surfaceRect().toAlignedRect()});
}

TEST_F(PresenterTest, peekOnlyStartsFromCollapsedAndOtherPhasesCancelIt)
{
    auto presenter = make();
    install(*presenter);
    presenter->expand(NotchExpandReason::programmatic);
    presenter->peek();
    EXPECT_EQ(presenter->phase(), NotchPhase::expanded);

    presenter->collapse();
    presenter->peek();
    presenter->showPeek(true); // re-peeked: this one never ends by itself
    // Past the 300 ms of the first peek. Its timer must have been cancelled by showPeek(), or it
    // would end the second one.
    clock.advance(2s);
    EXPECT_EQ(presenter->phase(), NotchPhase::peeking);

    presenter->collapse();
    presenter->peek();
    presenter->expand(NotchExpandReason::programmatic);
    // Expanding has to cancel the peek timer as well; one left over would fire within these 2 s
    // and could close the surface.
    clock.advance(2s);
    EXPECT_EQ(presenter->phase(), NotchPhase::expanded);
}

TEST_F(PresenterTest, toggle)
{
    auto presenter = make();
    install(*presenter);
    presenter->toggle();
    EXPECT_EQ(presenter->phase(), NotchPhase::expanded);
    EXPECT_EQ(presenter->expandReason(), NotchExpandReason::click);
    presenter->toggle();
    EXPECT_EQ(presenter->phase(), NotchPhase::collapsed);
    presenter->showPeek(false);
    // From a peek toggle() expands, as it does from collapsed; it is the expanded phase that it
    // collapses.
    presenter->toggle();
    EXPECT_EQ(presenter->phase(), NotchPhase::expanded);
}

TEST_F(PresenterTest, suppressedDismissalIgnoresPressesAndExitsButNotHover)
{
    auto presenter = make();
    install(*presenter);
    presenter->setPointerDismissalSuppressed(true);
    // Suppression covers the press that opens as well as the one that closes, while the hover
    // delay below still runs its course.
    press(pill);
    EXPECT_EQ(presenter->phase(), NotchPhase::collapsed);
    moveTo(pill);
    clock.advance(150ms);
    EXPECT_EQ(presenter->phase(), NotchPhase::expanded);
    moveTo(outside);
    press(outside);
    EXPECT_EQ(presenter->phase(), NotchPhase::expanded);
    presenter->setPointerDismissalSuppressed(false);
    press(outside);
    EXPECT_EQ(presenter->phase(), NotchPhase::collapsed);
}

// A menu over the surface was open while the pointer went to one of its items, off the surface:
// once the menu has closed the surface waits for the pointer to come back before leaving
// closes it.
TEST_F(PresenterTest, afterSuppressionEndsLeavingClosesOnlyOnceThePointerWasBack)
{
    auto presenter = make();
    install(*presenter);
    presenter->expand(NotchExpandReason::click);
    moveTo(expandedInside);
    presenter->setPointerDismissalSuppressed(true);
    moveTo(outside);
    presenter->setPointerDismissalSuppressed(false);
    // The visit before the suppression no longer counts, so this move is not a departure.
    // Expanding again, by contrast, keeps an earlier visit.
    moveTo({outside.x + 5, outside.y});
    clock.advance(2s);
    EXPECT_EQ(presenter->phase(), NotchPhase::expanded);
    moveTo(expandedInside);
    moveTo(outside);
    clock.advance(2s);
    EXPECT_EQ(presenter->phase(), NotchPhase::collapsed);
}

TEST_F(PresenterTest, approachingFileDragExpandsWhenTheHostAgrees)
{
    auto config = syncConfiguration();
    // belowPill lies 20 points under the hit rectangle and so within these 40; y 900 is 50 under
    // it and so beyond.
    config.fileDragApproachDistance = 40;
    auto presenter = make(config);
    install(*presenter);
    pointer.leftButtonDown = true;
    pointer.dragHasFiles = true;
    moveTo(belowPill);
    EXPECT_EQ(presenter->phase(), NotchPhase::collapsed); // no hook

    int asked = 0;
    // The answer decides whether the surface expands. The counter shows that the hook is not even
    // asked about a drag without files or one too far away.
    presenter->setOnFileDragEntered([&] {
        ++asked;
        return true;
    });
    pointer.dragHasFiles = false;
    moveTo(belowPill);
    EXPECT_EQ(asked, 0);
    pointer.dragHasFiles = true;
    moveTo({756, 900}); // beyond the approach distance
    EXPECT_EQ(asked, 0);
    moveTo(belowPill);
    EXPECT_EQ(presenter->phase(), NotchPhase::expanded);
    EXPECT_EQ(presenter->expandReason(), NotchExpandReason::programmatic);
}

TEST_F(PresenterTest, fileDragNeedsHoverOpening)
{
    auto config = syncConfiguration();
    config.expandsOnHover = false;
    auto presenter = make(config);
    install(*presenter);
    presenter->setOnFileDragEntered([] { return true; });
    pointer.leftButtonDown = true;
    pointer.dragHasFiles = true;
    // Right on the pill, with files and a hook that agrees: it is expandsOnHover that stops the
    // expansion.
    moveTo(pill);
    EXPECT_EQ(presenter->phase(), NotchPhase::collapsed);
}

TEST_F(PresenterTest, canvasLetsClicksThroughOutsideTheSurface)
{
    auto config = syncConfiguration();
    config.expandedCanvasHeight = 400;
    auto presenter = make(config);
    install(*presenter);
    presenter->expand(NotchExpandReason::programmatic);
    // The surface takes presses before the pointer comes to it (a click right after a hot key
    // must not reach the window beneath); the canvas below it lets them through.
    EXPECT_FALSE(presenter->panel()->ignoresMouseEvents());
    const std::vector<QRect> region = presenter->panel()->inputRegion();
    ASSERT_EQ(region.size(), 1u);
    EXPECT_EQ(region[0], QRect(60, 0, 540, 292));
    // The panel must reach more than 50 points below the surface, so that the point 50 under the
    // hit rectangle used further down still lies in the panel.
    EXPECT_GT(presenter->panel()->height(), region[0].bottom() + 50);
    const Rect hit = *presenter->interactiveScreenRect();
    // The pointer has to come onto the surface first; after a programmatic expansion, moves
    // outside do not count as leaving until then.
    moveTo({hit.midX(), hit.midY()});
    moveTo({hit.midX(), hit.minY() - 50});                // in the canvas below the surface
    EXPECT_EQ(presenter->phase(), NotchPhase::collapsed); // left the surface
}

TEST_F(PresenterTest, operationsWithoutAPanelChangeOnlyThePhase)
{
    auto presenter = make();
    presenter->expand(NotchExpandReason::click);
    EXPECT_EQ(presenter->phase(), NotchPhase::expanded);
    // Ignored while expanded, with or without a panel; the peek() after collapse() is the one that
    // takes effect.
    presenter->peek();
    presenter->collapse();
    presenter->peek();
    EXPECT_EQ(presenter->phase(), NotchPhase::peeking);
    presenter->preparePeekWindow();
    EXPECT_FALSE(presenter->isInstalled());
}

TEST_F(PresenterTest, uninstallStopsEveryTimer)
{
    auto presenter = make();
    install(*presenter);
    moveTo(pill);
    presenter->peek();
    presenter->uninstall();
    // The phase stays peeking because the timer that would have ended the peek after 300 ms is
    // gone.
    clock.advance(5s);
    EXPECT_EQ(presenter->phase(), NotchPhase::peeking);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(PresenterTest, collapsedAndStillRunsNoTimer)
{
    auto presenter = make();
    install(*presenter);
    presenter->expand(NotchExpandReason::hover);
    // Both 2 s steps let the transitions run out. A timer still active afterwards would keep
    // waking the process while nothing on screen changes.
    clock.advance(2s);
    presenter->collapse();
    clock.advance(2s);
    EXPECT_FALSE(presenter->container()->isAnimating());
    EXPECT_EQ(clock.activeTimerCount(), 0);
}
