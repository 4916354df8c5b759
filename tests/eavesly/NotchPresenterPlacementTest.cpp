/*
 * Checks where a NotchPresenter puts its panel and hit rectangle, and how they follow the
 * displays, the configuration and the style. A test hands its displays to the fake provider before
 * make(), because the presenter already measures its geometry when it is built. install() then
 * creates the panel, and later changes move or resize it. Rectangles are in screen points with y
 * growing upward, so a panel hanging from the top of a 982 high display has y = 982 minus its
 * height.
 */
#include "PresenterFixture.h"

#include <QSignalSpy>
#include <cmath>
#include <limits>

using namespace eavesly;
using namespace std::chrono_literals;
using eavesly::test::PresenterTest;

namespace {

// The two displays stand side by side, so a panel position on the second is that on the first plus
// 1920.
const Screen plainA = FakeScreenProvider::plainScreen({0, 0, 1920, 1080}, "A");
const Screen plainB = FakeScreenProvider::plainScreen({1920, 0, 1920, 1080}, "B");

// A display whose housing lies near its left edge: 192 wide from x 100.
Screen offCentreNotch()
{
    Screen s = FakeScreenProvider::notchedScreen();
    // The housing is given only as the gap between these two areas, from x 100 to 292; the right
    // one runs on to 1512, the display's edge.
    s.auxiliaryTopLeftArea = Rect(0, 950, 100, 32);
    s.auxiliaryTopRightArea = Rect(292, 950, 1220, 32);
    return s;
}

} // namespace

TEST_F(PresenterTest, withoutADisplayNothingIsInstalled)
{
    screens.setScreens({});
    auto presenter = make();
    EXPECT_EQ(presenter->geometry(), NotchGeometry());
    EXPECT_EQ(presenter->phase(), NotchPhase::collapsed);
    EXPECT_EQ(presenter->expandReason(), std::nullopt);
    // Does nothing without a display. The frame and the hit rectangle stay empty optionals, so a
    // caller has to check them before dereferencing.
    install(*presenter);
    EXPECT_FALSE(presenter->isInstalled());
    EXPECT_EQ(presenter->currentPanelFrame(), std::nullopt);
    EXPECT_EQ(presenter->interactiveScreenRect(), std::nullopt);
}

TEST_F(PresenterTest, installPlacesThePanelAtTheTopCentre)
{
    auto presenter = make();
    EXPECT_EQ(presenter->geometry().collapsedHeight, 32);
    install(*presenter);
    ASSERT_TRUE(presenter->isInstalled());
    // The panel has room for the expanded surface even while collapsed: 540 + 2 × 60 = 660 wide
    // and 292 + 76 = 368 high, shadow included. It is centred at (1512 - 660) / 2 = 426 and starts
    // at 982 - 368 = 614.
    EXPECT_EQ(presenter->currentPanelFrame(), Rect(426, 614, 660, 368));
    // The hit rectangle is 6 points wider on each side than the 284 wide collapsed surface.
    EXPECT_EQ(presenter->interactiveScreenRect(), Rect(608, 950, 296, 32));
    EXPECT_TRUE(presenter->panel()->isVisible());
    EXPECT_TRUE(presenter->panel()->ignoresMouseEvents());
    // Only the visible idle surface takes presses.
    EXPECT_EQ(presenter->panel()->inputRegion(),
              std::vector{presenter->container()->surfaceRect().toAlignedRect()});
    EXPECT_TRUE(presenter->presentationWindowNumber().has_value());
    EXPECT_EQ(pointer.listenerCount(), 1);
    EXPECT_EQ(presenter->phase(), NotchPhase::collapsed);
}

TEST_F(PresenterTest, secondInstallChangesNothing)
{
    auto presenter = make();
    install(*presenter);
    auto* panel = presenter->panel();
    auto* content = presenter->container()->collapsedContent();
    // These factories would give different content; the panel, the content and the single pointer
    // listener must all remain those of the first call.
    presenter->install([] { return new QLabel("other"); }, [] { return new QLabel("other"); });
    EXPECT_EQ(presenter->panel(), panel);
    EXPECT_EQ(presenter->container()->collapsedContent(), content);
    EXPECT_EQ(pointer.listenerCount(), 1);
}

TEST_F(PresenterTest, plainDisplayUsesTheIdleSizeFromInstallationOn)
{
    screens.setScreens({{plainA}, plainA});
    auto presenter = make();
    EXPECT_EQ(presenter->geometry().collapsedHeight, 24); // measured: the menu bar
    install(*presenter);
    EXPECT_EQ(presenter->geometry(), NotchGeometry({0, 0, 1920, 1080}, 28, 190, false));
    // The panel is 364 high and not 368, since the idle height that goes into it is 28 here and 32
    // on the notched display.
    EXPECT_EQ(presenter->currentPanelFrame(), Rect(630, 716, 660, 364));
    EXPECT_EQ(presenter->collapsedSurfaceWidth(), 278);
    // The gutter is the room on each side of the 190 wide centre: (278 - 190) / 2 = 44.
    EXPECT_EQ(presenter->collapsedGutterWidth(), 44);
    EXPECT_EQ(presenter->physicalIdleRect(), std::nullopt);
}

TEST_F(PresenterTest, placementsOtherThanTopTreatTheDisplayAsPlain)
{
    auto config = syncConfiguration();
    config.placement = NotchPlacement::bottom;
    auto presenter = make(config);
    install(*presenter);
    EXPECT_FALSE(presenter->geometry().hasPhysicalNotch);
    EXPECT_EQ(presenter->geometry().collapsedHeight, 28);
    EXPECT_EQ(presenter->currentPanelFrame(), Rect(426, 0, 660, 364));
    // The hit rectangle sits on the bottom edge.
    EXPECT_EQ(presenter->interactiveScreenRect(), Rect(611, 0, 290, 28));
}

TEST_F(PresenterTest, managedPresenterUsesOnlyItsPreferredDisplay)
{
    screens.setScreens({{plainA, FakeScreenProvider::notchedScreen({1920, 0, 1512, 982})}, plainA});
    // No display has this ID. A managed presenter does not fall back and stays uninstalled; an
    // unmanaged one takes the notched display, although the plain one is listed first.
    auto presenter = make(syncConfiguration(), NotchStyle::standard(), QString("missing"));
    presenter->setManagesOwnScreenChanges(true);
    install(*presenter);
    EXPECT_FALSE(presenter->isInstalled());

    presenter->setManagesOwnScreenChanges(false);
    install(*presenter);
    ASSERT_TRUE(presenter->isInstalled());
    EXPECT_EQ(presenter->geometry().screenFrame, Rect(1920, 0, 1512, 982));
}

TEST_F(PresenterTest, unpluggedPreferredDisplayIsForgottenAndThePanelMoves)
{
    screens.setScreens({{plainA, plainB}, plainA});
    auto presenter = make(syncConfiguration(), NotchStyle::standard(), notch_stableID(plainB));
    install(*presenter);
    EXPECT_EQ(presenter->currentPanelFrame()->x, 1920 + 630);
    QSignalSpy forgotten(presenter.get(), &NotchPresenter::preferredScreenIDChanged);
    // The presenter reacts to the changed list by itself: it drops the ID, tells its observers
    // once and moves to display A.
    screens.setScreens({{plainA}, plainA});
    EXPECT_EQ(forgotten.count(), 1);
    EXPECT_EQ(presenter->preferredScreenID(), std::nullopt);
    EXPECT_EQ(presenter->currentPanelFrame(), Rect(630, 716, 660, 364));
}

TEST_F(PresenterTest, managedPresenterDoesNotFollowDisplaysByItself)
{
    screens.setScreens({{plainA, plainB}, plainA});
    auto presenter = make(syncConfiguration(), NotchStyle::standard(), notch_stableID(plainB));
    presenter->setManagesOwnScreenChanges(true);
    install(*presenter);
    screens.setScreens({{plainA}, plainA});
    // With its own handling switched off the presenter keeps the ID and stays where it was; even
    // an explicit refresh does not fall back to display A.
    EXPECT_EQ(presenter->preferredScreenID(), notch_stableID(plainB));
    presenter->refreshPlacement(); // the display is gone: the panel stays
    EXPECT_EQ(presenter->currentPanelFrame()->x, 1920 + 630);
}

TEST_F(PresenterTest, preferredDisplayChangeMovesThePanel)
{
    screens.setScreens({{plainA, plainB}, plainA});
    auto presenter = make();
    install(*presenter);
    EXPECT_EQ(presenter->currentPanelFrame()->x, 630);
    presenter->setPreferredScreenID(notch_stableID(plainB));
    EXPECT_EQ(presenter->currentPanelFrame()->x, 1920 + 630);
}

TEST_F(PresenterTest, matchingTheHousingCentresThePanelOnItWithinTheDisplay)
{
    screens.setScreens({{offCentreNotch()}, offCentreNotch()});
    auto config = syncConfiguration();
    config.matchesPhysicalNotchWhenIdle = true;
    auto presenter = make(config);
    install(*presenter);
    // The housing's centre is at 100 + 96 = 196, so a centred panel would start at 196 - 330 =
    // -134; it is held at the display's left edge instead.
    EXPECT_EQ(presenter->currentPanelFrame(), Rect(0, 614, 660, 368));
    EXPECT_EQ(presenter->physicalIdleRect(), Rect(100, 950, 192, 32));
    // The surface is exactly as wide as the housing. The hit rectangle adds 6 on each side, 204 in
    // all, and starts at 330 - 102 = 228.
    EXPECT_EQ(presenter->collapsedSurfaceWidth(), 192);
    // The hit rectangle stays centred on the panel, which is clamped to the display.
    EXPECT_EQ(presenter->interactiveScreenRect(), Rect(228, 950, 204, 32));

    config.matchesPhysicalNotchWhenIdle = false;
    auto plain = make(config);
    install(*plain);
    EXPECT_EQ(plain->currentPanelFrame(), Rect(426, 614, 660, 368));
    EXPECT_EQ(plain->physicalIdleRect(), std::nullopt);
}

TEST_F(PresenterTest, collapsedSurfaceWidthRules)
{
    auto config = syncConfiguration();
    auto presenter = make(config);
    install(*presenter);
    presenter->showPeek(true);
    for (double width : {0.0, -5.0, std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()}) {
        // A peek width that is zero, negative, infinite or not a number is passed over, and the
        // collapsed width of 284 is used.
        config.peekSurfaceWidth = width;
        presenter->setConfiguration(config);
        EXPECT_EQ(presenter->collapsedSurfaceWidth(), 284);
    }
    config.peekSurfaceWidth = 320;
    presenter->setConfiguration(config);
    EXPECT_EQ(presenter->collapsedSurfaceWidth(), 320);
    // The 320 holds for the peek alone; collapsing brings back 284.
    presenter->collapse();
    EXPECT_EQ(presenter->collapsedSurfaceWidth(), 284);

    // A negative width is cut to 0, and so is the gutter, which would otherwise come out negative.
    config.collapsedWidth = NotchCollapsedWidth::fixed(-20);
    presenter->setConfiguration(config);
    EXPECT_EQ(presenter->collapsedSurfaceWidth(), 0);
    EXPECT_EQ(presenter->collapsedGutterWidth(), 0);
    config.collapsedWidth = NotchCollapsedWidth::fixed(296);
    presenter->setConfiguration(config);
    // The housing of this display is 196 wide, so the gutter is (296 - 196) / 2 = 50.
    EXPECT_EQ(presenter->collapsedGutterWidth(), 50);
}

TEST_F(PresenterTest, interactiveRectByPhase)
{
    auto config = syncConfiguration();
    // Shifts the peek only: its rectangle starts at 618 and not 608, while the collapsed and the
    // expanded ones stay centred.
    config.peekHorizontalOffset = 10;
    auto presenter = make(config);
    install(*presenter);
    const Rect frame(426, 614, 660, 368);
    EXPECT_EQ(presenter->interactiveRect(frame), Rect(608, 950, 296, 32));
    presenter->showPeek(true);
    EXPECT_EQ(presenter->interactiveRect(frame), Rect(618, 915, 296, 67));
    presenter->expand(NotchExpandReason::programmatic);
    EXPECT_EQ(presenter->interactiveRect(frame), Rect(486, 690, 540, 292));
}

TEST_F(PresenterTest, equalConfigurationTellsNoObserverAndHoverUsesTheConfiguredDelay)
{
    auto config = syncConfiguration();
    config.hoverOpenDelay = 1;
    auto presenter = make(config);
    install(*presenter);
    QSignalSpy changed(presenter.get(), &NotchPresenter::configurationChanged);
    presenter->setConfiguration(config);
    EXPECT_EQ(changed.count(), 0);
    moveTo(pill);
    clock.advance(999ms);
    EXPECT_EQ(presenter->phase(), NotchPhase::collapsed);
    clock.advance(1ms);
    EXPECT_EQ(presenter->phase(), NotchPhase::expanded);
}

TEST_F(PresenterTest, addingACanvasRestartsTheMonitorWithoutThinning)
{
    auto config = NotchConfiguration::standard(); // samples every 0.05 s
    config.collapsesOnPointerExit = true;
    config.expandedPointerExitDelay = 0;
    auto presenter = make(config);
    install(*presenter);
    presenter->expand(NotchExpandReason::programmatic);
    // A canvas makes the monitor restart with a zero interval, so moves are handled inside
    // moveTo(). At 0.05 s the second move below would be held back, since the clock does not
    // advance between the two.
    config.expandedCanvasHeight = 300;
    presenter->setConfiguration(config);
    // The restart must remove the old listener, or moves would be handled twice.
    EXPECT_EQ(pointer.listenerCount(), 1);
    const Rect hit = *presenter->interactiveScreenRect();
    moveTo({hit.midX(), hit.midY()});
    moveTo(outside);
    // Both moves were handled before they returned: the pointer came and left.
    EXPECT_EQ(presenter->phase(), NotchPhase::collapsed);
}

TEST_F(PresenterTest, styleThatNeedsMoreShadowRoomEnlargesThePanel)
{
    auto presenter = make();
    install(*presenter);
    presenter->setStyle(NotchStyle::contrast()); // radius 40, offset 22: room 80 and 102
    // The expanded surface plus the new room: 540 + 2 × 80 = 700 wide and 292 + 102 = 394 high.
    // That puts the origin at (1512 - 700) / 2 = 406 and 982 - 394 = 588.
    EXPECT_EQ(presenter->currentPanelFrame(), Rect(406, 588, 700, 394));
    NotchStyle recoloured = NotchStyle::contrast();
    // A new ink leaves the shadow's reach alone, so the frame must not change.
    recoloured.ink = Qt::darkBlue;
    presenter->setStyle(recoloured);
    EXPECT_EQ(presenter->currentPanelFrame(), Rect(406, 588, 700, 394));
}

TEST_F(PresenterTest, placementChangeMovesThePanel)
{
    auto presenter = make();
    install(*presenter);
    auto config = presenter->configuration();
    // Floating uses the plain idle height, hence 364. The panel's top is at 982 - 33 - 64 = 885
    // and its bottom at 521.
    config.placement = NotchPlacement::floating;
    presenter->setConfiguration(config);
    // The visible frame ends 33 below the top; floating hangs 64 lower.
    EXPECT_EQ(presenter->currentPanelFrame(), Rect(426, 949 - 364 - 64, 660, 364));
}

TEST_F(PresenterTest, fullScreenVisibilityTogglesOnlyItsBit)
{
    auto presenter = make();
    // The setting is not remembered for later: the panel that install() creates has the bit set
    // all the same.
    presenter->setVisibleInFullScreen(false); // before install: no effect
    install(*presenter);
    EXPECT_EQ(presenter->panel()->collectionBehavior(), 337u);
    presenter->setVisibleInFullScreen(false);
    // 337 - 81 = 256, so one bit is cleared and the others stay as they were.
    EXPECT_EQ(presenter->panel()->collectionBehavior(), 81u);
    presenter->setVisibleInFullScreen(true);
    EXPECT_EQ(presenter->panel()->collectionBehavior(), 337u);
}

TEST_F(PresenterTest, uninstallKeepsThePhaseAndANewPanelIgnoresTheMouse)
{
    auto presenter = make();
    install(*presenter);
    presenter->expand(NotchExpandReason::programmatic);
    presenter->uninstall();
    EXPECT_FALSE(presenter->isInstalled());
    EXPECT_EQ(pointer.listenerCount(), 0);
    EXPECT_EQ(presenter->phase(), NotchPhase::expanded);
    install(*presenter);
    // The phase is still expanded, but installing does not apply it to the new panel, which starts
    // with no input region at all.
    EXPECT_TRUE(presenter->panel()->ignoresMouseEvents());
    EXPECT_TRUE(presenter->panel()->inputRegion().empty());
}

TEST_F(PresenterTest, geometryTellsObserversOnlyWhenItChanges)
{
    auto presenter = make();
    QSignalSpy changed(presenter.get(), &NotchPresenter::geometryChanged);
    install(*presenter);
    // Installing and refreshing on the same display give the geometry already measured in make(),
    // so no signal goes out until the display is replaced.
    presenter->refreshPlacement();
    EXPECT_EQ(changed.count(), 0);
    screens.setScreens({{plainA}, plainA});
    EXPECT_EQ(changed.count(), 1);
}
