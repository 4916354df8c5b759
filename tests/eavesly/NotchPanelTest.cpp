#include "Eavesly/NotchPanel.h"
#include "Eavesly/NotchHostingView.h"
#include "Eavesly/fake/FakeCompositing.h"
#include "Eavesly/fake/FakeFullScreenWindows.h"
#include "Eavesly/fake/FakeScreenProvider.h"

#include <QCoreApplication>
#include <QListView>
#include <QScrollArea>
#include <gtest/gtest.h>

using namespace eavesly;

namespace {

class PanelTest : public ::testing::Test {
protected:
    FakeScreenProvider screens{ScreenList{{FakeScreenProvider::notchedScreen()}, std::nullopt}};
    FakeCompositing compositing;
};

} // namespace

TEST_F(PanelTest, startsWithTheIslandSettings)
{
    NotchPanel panel({426, 614, 660, 368}, screens, compositing);
    EXPECT_TRUE(panel.isFloatingPanel());
    EXPECT_FALSE(panel.becomesKeyOnlyIfNeeded());
    EXPECT_EQ(panel.level(), 25);
    EXPECT_FALSE(panel.hasShadow());
    EXPECT_FALSE(panel.isMovable());
    EXPECT_FALSE(panel.hidesOnDeactivate());
    EXPECT_FALSE(panel.acceptsMouseMovedEvents());
    EXPECT_TRUE(panel.ignoresMouseEvents());
    EXPECT_EQ(panel.collectionBehavior(), 337u);
    EXPECT_TRUE(panel.canBecomeKey());
    EXPECT_FALSE(panel.canBecomeMain());
    EXPECT_TRUE(panel.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(PanelTest, frameIsPlacedInDesktopCoordinates)
{
    NotchPanel panel({426, 614, 660, 368}, screens, compositing);
    EXPECT_EQ(panel.geometry(), QRect(426, 0, 660, 368));
    panel.setFrame({426, 0, 660, 368});
    EXPECT_EQ(panel.geometry(), QRect(426, 614, 660, 368));
    EXPECT_EQ(panel.frame(), Rect(426, 0, 660, 368));
}

TEST_F(PanelTest, screenCaptureExclusion)
{
    NotchPanel panel({0, 0, 100, 100}, screens, compositing);
    panel.excludeFromScreenCapture(true);
    EXPECT_EQ(panel.sharingType(), NotchPanel::SharingType::readOnly);
    panel.excludeFromScreenCapture(false);
    EXPECT_EQ(panel.sharingType(), NotchPanel::SharingType::readWrite);
}

TEST_F(PanelTest, inputRegionIsTheProvidedRectangleWhileMouseEventsAreTaken)
{
    NotchPanel panel({426, 614, 660, 368}, screens, compositing);
    auto* hosting = new NotchHostingView(nullptr);
    hosting->contentRectProvider = [] { return Rect(60, 76, 540, 292); };
    panel.setContentView(hosting);
    EXPECT_TRUE(panel.inputRegion().empty());
    panel.setIgnoresMouseEvents(false);
    ASSERT_EQ(panel.inputRegion().size(), 1u);
    EXPECT_EQ(panel.inputRegion()[0], QRect(60, 0, 540, 292));
    hosting->contentRectProvider = [] { return std::nullopt; };
    panel.updateInputRegion();
    EXPECT_TRUE(panel.inputRegion().empty());
}

TEST_F(PanelTest, focusWindowFollowsMakeKeyAndResign)
{
    NotchPanel panel({0, 0, 100, 100}, screens, compositing);
    panel.showOnTopWithFocus();
    EXPECT_TRUE(panel.isFocusWindow());
    EXPECT_TRUE(panel.isVisible());
    panel.releaseFocus();
    EXPECT_FALSE(panel.isFocusWindow());
    panel.hideAndReleaseFocus();
    EXPECT_FALSE(panel.isVisible());
}

// Without a window manager to leave, a panel cannot rise over a full-screen window: it shows
// nothing and takes nothing while one is in front of its display, and comes back when it goes.
TEST_F(PanelTest, aFullScreenWindowInFrontLeavesNothingOfThePanel)
{
    FakeFullScreenWindows fullScreen;
    NotchPanel panel({426, 614, 660, 368}, screens, compositing, &fullScreen);
    auto* hosting = new NotchHostingView(nullptr);
    hosting->contentRectProvider = [] { return Rect(60, 76, 540, 292); };
    panel.setContentView(hosting);
    panel.setIgnoresMouseEvents(false);
    int changes = 0;
    QObject::connect(&panel, &NotchPanel::occlusionChanged, [&] { ++changes; });

    fullScreen.show(QRect(2000, 0, 1920, 1080)); // another display
    EXPECT_FALSE(panel.isUnderFullScreen());
    EXPECT_EQ(changes, 0);

    fullScreen.show(QRect(0, 0, 1512, 982));
    EXPECT_TRUE(panel.isUnderFullScreen());
    EXPECT_FALSE(panel.isOverFullScreen());
    EXPECT_FALSE(panel.isOcclusionVisible());
    EXPECT_TRUE(panel.inputRegion().empty());
    EXPECT_EQ(changes, 1);

    fullScreen.clear();
    EXPECT_FALSE(panel.isUnderFullScreen());
    ASSERT_EQ(panel.inputRegion().size(), 1u);
    EXPECT_EQ(panel.inputRegion()[0], QRect(60, 0, 540, 292));
    EXPECT_EQ(changes, 2);
}

TEST(NotchHostingView, hitTestOnlyInsideTheProvidedRectangle)
{
    NotchHostingView view(nullptr);
    view.resize(200, 100);
    EXPECT_EQ(view.hitTest({50, 50}), nullptr); // no provider
    view.contentRectProvider = [] { return std::optional<Rect>(); };
    EXPECT_EQ(view.hitTest({50, 50}), nullptr);
    view.contentRectProvider = [] { return Rect(20, 40, 100, 60); };
    EXPECT_EQ(view.hitTest({20, 40}), &view);
    EXPECT_EQ(view.hitTest({120, 100}), &view);
    EXPECT_EQ(view.hitTest({120.01, 100}), nullptr);
    EXPECT_EQ(view.hitTest({19.99, 50}), nullptr);
}

TEST(NotchHostingView, hitTestAnswersTheChildUnderThePoint)
{
    auto* root = new QWidget;
    NotchHostingView view(root);
    view.resize(200, 100);
    view.contentRectProvider = [] { return Rect(0, 0, 200, 100); };
    EXPECT_EQ(view.hitTest({10, 90}), root);
}

TEST(NotchHostingView, scrollAreasNeverShowPermanentScrollBars)
{
    auto* root = new QWidget;
    auto* area = new QScrollArea(root);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    NotchHostingView view(root);
    auto* later = new QListView(root);
    view.resize(200, 100);
    view.show();
    QCoreApplication::processEvents();
    for (auto* scroll :
         {static_cast<QAbstractScrollArea*>(area), static_cast<QAbstractScrollArea*>(later)}) {
        EXPECT_EQ(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
}
