// The pill on real X11 desktops: with and without a window manager and a compositor, on two
// monitors, driven by a person's pointer (moved, warped, flicked) and looked at in real captures
// of the screen.
#include "Platform/x11/X11Connection.h"
#include "ShownNodes.h"
#include "WindowBelow.h"
#include "support/e2e/PillDesktop.h"
#include "support/e2e/ScreenCapture.h"

#include <QSet>
#include <cstdlib>
#include <memory>
#include <xcb/shape.h>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

// The standard pill on a 1920 x 1080 monitor: its window holds the expanded surface and the
// shadow room around it; the idle pill and the expanded surface hang from the top edge.
const QRect pillWindow(630, 0, 660, 364);
const QRect idlePill(191, 0, 278, 28);        // in the window
const QRect expandedSurface(60, 0, 540, 288); // in the window
const QPoint onThePill(960, 14);
const QPoint farBelow(960, 700);
const QRgb backdropColour = qRgb(48, 112, 192);

DesktopOptions plainDesktop(bool windowManager, Compositor compositor = Compositor::none)
{
    DesktopOptions options;
    options.windowManager = windowManager ? WindowManager::openbox : WindowManager::none;
    options.compositor = compositor;
    options.trayHost = false;
    options.notifications = false;
    options.accessibility = false;
    return options;
}

// What differs from the backdrop inside the pill's window, in the window's coordinates, on the
// screen of `x`.
QRect paintedInWindow(const XConnection& x, QRect window, int tolerance = 0)
{
    return paintedArea(captureScreen(x, window), backdropColour, tolerance);
}

QRect paintedInWindow(PrivateDesktop& desktop, QRect window, int tolerance = 0)
{
    return paintedInWindow(desktop.x(), window, tolerance);
}

bool isBoundingShaped(const XConnection& x, xcb_window_t window)
{
    auto* reply =
        xcb_shape_query_extents_reply(x.get(), xcb_shape_query_extents(x.get(), window), nullptr);
    const bool shaped = reply && reply->bounding_shaped;
    std::free(reply);
    return shaped;
}

bool looksExpanded(const XConnection& x)
{
    return paintedInWindow(x, pillWindow).height() > 200;
}

bool looksExpanded(PrivateDesktop& desktop)
{
    return looksExpanded(desktop.x());
}

bool looksCollapsed(const XConnection& x)
{
    const QRect painted = paintedInWindow(x, pillWindow);
    return !painted.isEmpty() && painted.height() <= idlePill.height() + 1;
}

bool looksCollapsed(PrivateDesktop& desktop)
{
    return looksCollapsed(desktop.x());
}

struct LookCase {
    const char* name;
    bool windowManager;
    Compositor compositor;
};

void PrintTo(const LookCase& c, std::ostream* out)
{
    *out << c.name;
}

class PillLook : public ::testing::TestWithParam<LookCase> {};

} // namespace

// Without a compositor the server shows every pixel of a window's shape opaquely: the window
// must be cut to the surface, or its shadow room comes out as a black box over the desktop.
TEST_P(PillLook, nothingIsPaintedOutsideTheSurfaceCollapsedOrExpanded)
{
    const LookCase& c = GetParam();
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start(plainDesktop(c.windowManager, c.compositor)));
    SolidBackdrop backdrop(desktop.x(), backdropColour);
    launchNotchDemo(desktop, {"--bars", "still"});
    const QList<xcb_window_t> pills = waitForPills(desktop.x());
    ASSERT_EQ(pills.size(), 1);
    EXPECT_EQ(desktop.x().rootGeometry(pills[0]), pillWindow);

    const bool composited = c.compositor != Compositor::none;
    // A compositor blends the soft shadow into the room around the surface; it fades out
    // before the window's edge.
    const QRect allowedIdle = composited ? QRect(1, 0, 658, 363) : idlePill.adjusted(-1, 0, 1, 1);
    const QRect allowedExpanded =
        composited ? QRect(1, 0, 658, 363) : expandedSurface.adjusted(-1, 0, 1, 1);
    const int tolerance = composited ? 2 : 0;

    ASSERT_TRUE(waitUntil([&] { return looksCollapsed(desktop); }))
        << "painted " << paintedInWindow(desktop, pillWindow).width() << "x"
        << paintedInWindow(desktop, pillWindow).height();
    QRect painted = paintedInWindow(desktop, pillWindow, tolerance);
    EXPECT_TRUE(allowedIdle.contains(painted))
        << painted.x() << "," << painted.y() << " " << painted.width() << "x" << painted.height();

    desktop.input().movePointer(onThePill);
    ASSERT_TRUE(waitUntil([&] { return looksExpanded(desktop); }));
    // The spring passes its rest by a pixel or two on the way (a loaded machine can hold a frame
    // there); a window not cut to its surface paints its whole shadow room and never comes in.
    waitUntil([&] {
        painted = paintedArea(desktop.capture(pillWindow), backdropColour, tolerance);
        return allowedExpanded.contains(painted);
    });
    EXPECT_TRUE(allowedExpanded.contains(painted))
        << painted.x() << "," << painted.y() << " " << painted.width() << "x" << painted.height();
}

INSTANTIATE_TEST_SUITE_P(Desktops, PillLook,
                         ::testing::Values(LookCase{"noWindowManager", false, Compositor::none},
                                           LookCase{"openbox", true, Compositor::none},
                                           LookCase{"openboxWithXcompmgr", true,
                                                    Compositor::xcompmgr},
                                           LookCase{"openboxWithPicom", true, Compositor::picom}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PillJourney, followsACompositorStartingAndStopping)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start(plainDesktop(true)));
    XConnection& x = desktop.x();
    SolidBackdrop backdrop(x, backdropColour);
    launchNotchDemo(desktop, {"--bars", "still"});
    const QList<xcb_window_t> pills = waitForPills(x);
    ASSERT_EQ(pills.size(), 1);
    EXPECT_TRUE(waitUntil([&] { return isBoundingShaped(x, pills[0]); }));

    ServiceProcess& compositor = desktop.launch("xcompmgr", "xcompmgr");
    ASSERT_TRUE(waitUntil([&] { return x.selectionOwner("_NET_WM_CM_S0") != XCB_NONE; }));
    EXPECT_TRUE(waitUntil([&] { return !isBoundingShaped(x, pills[0]); }));
    EXPECT_TRUE(waitUntil([&] { return looksCollapsed(desktop); }));

    compositor.stop();
    ASSERT_TRUE(waitUntil([&] { return x.selectionOwner("_NET_WM_CM_S0") == XCB_NONE; }));
    EXPECT_TRUE(waitUntil([&] { return isBoundingShaped(x, pills[0]); }));
    EXPECT_TRUE(waitUntil([&] {
        const QRect painted = paintedInWindow(desktop, pillWindow);
        return idlePill.adjusted(-1, 0, 1, 1).contains(painted) && !painted.isEmpty();
    }));
}

TEST(PillJourney, aWindowManagerCannotMoveResizeMinimiseOrCloseIt)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start(plainDesktop(true)));
    XConnection& x = desktop.x();
    launchNotchDemo(desktop);
    const QList<xcb_window_t> pills = waitForPills(x);
    ASSERT_EQ(pills.size(), 1);
    const QByteArray allowed = x.bytes(pills[0], x.atom("_NET_WM_ALLOWED_ACTIONS"));
    const auto* actions = reinterpret_cast<const xcb_atom_t*>(allowed.constData());
    const QList<xcb_atom_t> offered(actions, actions + allowed.size() / 4);
    for (const char* action : {"_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_RESIZE"})
        EXPECT_FALSE(offered.contains(x.atom(action))) << action;

    // Openbox still offers to close and minimise any window that is not a dock: asked to, the
    // pill neither closes nor stays minimised.
    const auto askWindowManager = [&](const char* type, quint32 first) {
        pinwell::platform::sendX11RootMessage(x.get(), pills[0], x.atom(type), {first, 2, 0});
        x.sync();
    };
    askWindowManager("_NET_CLOSE_WINDOW", XCB_CURRENT_TIME);
    EXPECT_FALSE(waitUntil([&] { return !x.isViewable(pills[0]); }, 1s)) << "the pill closed";
    constexpr quint32 iconicState = 3;
    askWindowManager("WM_CHANGE_STATE", iconicState);
    waitUntil([&] { return !x.isViewable(pills[0]); }, 1s);
    EXPECT_TRUE(waitUntil([&] { return x.isViewable(pills[0]); })) << "the pill stayed minimised";

    // Alt+drag, the window manager's own way to move a window, from the pill to the middle.
    desktop.input().movePointer(onThePill);
    ServiceProcess& drag =
        desktop.launch("xdotool", "xdotool",
                       {"keydown", "alt", "mousedown", "1", "mousemove", "--sync", "960", "400",
                        "mousemove", "--sync", "960", "540", "mouseup", "1", "keyup", "alt"});
    ASSERT_EQ(drag.waitForEnd(defaultWait), ProcessEnd::exited(0));
    EXPECT_TRUE(waitUntil([&] { return x.rootGeometry(pills[0]) == pillWindow; }));
    EXPECT_FALSE(waitUntil([&] { return x.rootGeometry(pills[0]) != pillWindow; }, 1s))
        << "the pill was dragged away";
}

// Moved by someone all the same (here a client that configures it directly, with no window
// manager to refuse), the pill goes back to the top centre, and hover still opens it there.
TEST(PillJourney, movedAnywayItGoesBackAndHoverFollowsIt)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start(plainDesktop(false)));
    XConnection& x = desktop.x();
    SolidBackdrop backdrop(x, backdropColour);
    launchNotchDemo(desktop, {"--bars", "still"});
    const QList<xcb_window_t> pills = waitForPills(x);
    ASSERT_EQ(pills.size(), 1);
    const uint32_t middle[] = {630, 400};
    xcb_configure_window(x.get(), pills[0], XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, middle);
    x.sync();
    EXPECT_TRUE(waitUntil([&] { return x.rootGeometry(pills[0]) == pillWindow; }));
    desktop.input().movePointer(onThePill);
    EXPECT_TRUE(waitUntil([&] { return looksExpanded(desktop); }));
}

class PillFocus : public ::testing::TestWithParam<bool> {};

// A click on the pill opens it with the keyboard, so the composer can be typed into, with a
// window manager and without one.
TEST_P(PillFocus, aClickGivesTheOpenedPillTheKeyboard)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start(plainDesktop(GetParam())));
    XConnection& x = desktop.x();
    launchNotchDemo(desktop, {"--configuration", "clickOnly"});
    const QList<xcb_window_t> pills = waitForPills(x);
    ASSERT_EQ(pills.size(), 1);
    desktop.input().click(onThePill);
    EXPECT_TRUE(waitUntil([&] {
        auto* reply = xcb_get_input_focus_reply(x.get(), xcb_get_input_focus(x.get()), nullptr);
        const bool focused = reply && reply->focus == pills[0];
        std::free(reply);
        return focused;
    }));
}

INSTANTIATE_TEST_SUITE_P(Desktops, PillFocus, ::testing::Values(false, true), [](const auto& info) {
    return std::string(info.param ? "openbox" : "noWindowManager");
});

TEST(PillJourney, twoMonitorsShowOnePillAtTheTopCentreOfEach)
{
    PrivateDesktop desktop;
    DesktopOptions options = plainDesktop(true);
    options.monitors = 2;
    ASSERT_TRUE(desktop.start(options));
    XConnection& x = desktop.x();
    SolidBackdrop backdrop(x, backdropColour);
    launchNotchDemo(desktop, {"--bars", "still"});
    const QList<xcb_window_t> pills = waitForPills(x, 2);
    ASSERT_EQ(pills.size(), 2);
    EXPECT_EQ(x.rootGeometry(pills[0]), pillWindow);
    EXPECT_EQ(x.rootGeometry(pills[1]), pillWindow.translated(1920, 0));
    for (const QRect& window : {pillWindow, pillWindow.translated(1920, 0)}) {
        EXPECT_TRUE(waitUntil([&] {
            const QRect painted = paintedInWindow(desktop, window);
            return !painted.isEmpty() && idlePill.adjusted(-1, 0, 1, 1).contains(painted);
        })) << "no pill at "
            << window.x();
    }
}

// The notch demo on a desktop of two separate X screens, and its pill window on each.
struct PillsOnSeparateScreens {
    PrivateDesktop desktop;
    std::unique_ptr<XConnection> second; // to ":N.1"
    xcb_window_t first = XCB_NONE;
    xcb_window_t other = XCB_NONE;

    ::testing::AssertionResult start()
    {
        DesktopOptions options = plainDesktop(false);
        options.separateScreens = true;
        if (auto started = desktop.start(options); !started)
            return started;
        second = std::make_unique<XConnection>(desktop.display() + ".1");
        if (!second->isConnected() || second->root() == desktop.x().root())
            return ::testing::AssertionFailure() << "no second X screen";
        launchNotchDemo(desktop, {"--bars", "still"});
        const QList<xcb_window_t> onFirst = waitForPills(desktop.x(), 1);
        const QList<xcb_window_t> onOther = waitForPills(*second, 1);
        if (onFirst.size() != 1 || onOther.size() != 1)
            return ::testing::AssertionFailure()
                   << onFirst.size() << " pill(s) on the first screen, " << onOther.size()
                   << " on the second";
        first = onFirst[0];
        other = onOther[0];
        return ::testing::AssertionSuccess();
    }
};

// Separate X screens (":N.0" and ":N.1") each have their own root window, and their coordinates
// overlap: each pill must be made on its own screen's root, and the pointer on one screen must
// open that screen's pill only.
TEST(PillJourney, separateXScreensShowOnePillOnEachAndThePointerOpensItsOwn)
{
    PillsOnSeparateScreens pills;
    ASSERT_TRUE(pills.start());
    PrivateDesktop& desktop = pills.desktop;
    const XConnection& second = *pills.second;
    SolidBackdrop backdrop(desktop.x(), backdropColour);
    SolidBackdrop secondBackdrop(second, backdropColour);
    EXPECT_EQ(desktop.x().rootGeometry(pills.first), pillWindow);
    EXPECT_EQ(second.rootGeometry(pills.other), pillWindow);
    EXPECT_TRUE(waitUntil([&] { return looksCollapsed(desktop) && looksCollapsed(second); }));

    // Xvfb joins no screen edges: the hand jumps to the second screen (as a remote desktop's
    // pointer does) and moves up onto its pill there, then jumps back and moves on the first.
    XInput hands(second);
    hands.warpPointer(farBelow);
    hands.movePointer(onThePill);
    EXPECT_TRUE(waitUntil([&] { return looksExpanded(second); }));
    EXPECT_TRUE(looksCollapsed(desktop));
    desktop.input().warpPointer(farBelow);
    desktop.input().movePointer(farBelow + QPoint(0, 100));
    EXPECT_TRUE(waitUntil([&] { return looksCollapsed(second); }));
    EXPECT_TRUE(looksCollapsed(desktop));
}

// Each X screen has a compositor of its own, or none: a pill is cut to its surface exactly where
// no compositor blends its screen.
TEST(PillJourney, aCompositorOnOneOfSeparateXScreensBlendsOnlyThatScreensPill)
{
    PillsOnSeparateScreens pills;
    ASSERT_TRUE(pills.start());
    PrivateDesktop& desktop = pills.desktop;
    const XConnection& second = *pills.second;
    EXPECT_TRUE(waitUntil([&] {
        return isBoundingShaped(desktop.x(), pills.first) && isBoundingShaped(second, pills.other);
    }));

    ServiceProcess& compositor =
        desktop.launch("xcompmgr", "xcompmgr", {"-d", desktop.display() + ".1"});
    ASSERT_TRUE(waitUntil([&] { return second.selectionOwner("_NET_WM_CM_S1") != XCB_NONE; }));
    EXPECT_TRUE(waitUntil([&] { return !isBoundingShaped(second, pills.other); }));
    EXPECT_TRUE(isBoundingShaped(desktop.x(), pills.first));

    compositor.stop();
    EXPECT_TRUE(waitUntil([&] { return isBoundingShaped(second, pills.other); }));
}

// Pointers moved by warping (xdotool, remote desktops) make no raw input events.
TEST(PillJourney, aWarpedPointerOpensThePillAndLeavingItClosesIt)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start(plainDesktop(false)));
    SolidBackdrop backdrop(desktop.x(), backdropColour);
    launchNotchDemo(desktop, {"--bars", "still"});
    ASSERT_EQ(waitForPills(desktop.x()).size(), 1);
    desktop.input().warpPointer(onThePill);
    EXPECT_TRUE(waitUntil([&] { return looksExpanded(desktop); }));
    desktop.input().warpPointer(farBelow);
    EXPECT_TRUE(waitUntil([&] { return looksCollapsed(desktop); }));
}

// The last move of a quick flick comes right after the one before it, inside the sampling
// interval: it must still be seen, or the pill stays open with the pointer far away.
TEST(PillJourney, aQuickFlickOutOfThePillClosesIt)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start(plainDesktop(false)));
    SolidBackdrop backdrop(desktop.x(), backdropColour);
    launchNotchDemo(desktop, {"--bars", "still"});
    ASSERT_EQ(waitForPills(desktop.x()).size(), 1);
    desktop.input().movePointer(onThePill);
    ASSERT_TRUE(waitUntil([&] { return looksExpanded(desktop); }));
    desktop.input().movePointer(onThePill + QPoint(40, 0), 1);
    desktop.input().movePointer(QPoint(200, 20), 1);
    EXPECT_TRUE(waitUntil([&] { return looksCollapsed(desktop); }));
}

class PillClicks : public ::testing::TestWithParam<LookCase> {};

// A window manager frames the pill in a window of its own, which must let the same clicks
// through as the pill does from the start, before the pill has ever changed its shape.
TEST_P(PillClicks, aClickOnTheIdlePillNeverReachesTheWindowUnderIt)
{
    const LookCase& c = GetParam();
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start(plainDesktop(c.windowManager, c.compositor)));
    WindowBelow below(desktop.display());
    launchNotchDemo(desktop, {"--configuration", "clickOnly", "--bars", "still"});
    ASSERT_EQ(waitForPills(desktop.x()).size(), 1);

    // Beside the pill, in the window's empty room: the click goes through.
    desktop.input().click(QPoint(700, 100));
    EXPECT_TRUE(waitUntil([&] { return below.presses() == QList<QPoint>{QPoint(700, 100)}; }));
    // On the pill: the pill opens, and the window under it never hears of the click.
    desktop.input().click(onThePill);
    EXPECT_TRUE(waitUntil([&] { return looksExpanded(desktop); }));
    EXPECT_EQ(below.presses(), QList<QPoint>{QPoint(700, 100)});
}

INSTANTIATE_TEST_SUITE_P(Desktops, PillClicks,
                         ::testing::Values(LookCase{"noWindowManager", false, Compositor::none},
                                           LookCase{"openbox", true, Compositor::none},
                                           LookCase{"openboxWithXcompmgr", true,
                                                    Compositor::xcompmgr}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Whether `count` frames have come since the counter was last reset.
bool framesCame(FrameCounter& frames, int count)
{
    frames.poll();
    return frames.frames() >= count;
}

// Waits until the pill's frames are the bars' alone, a few in a row: the first paint of the whole
// window, or the motion of opening and closing, is over.
bool waitUntilOnlyBarsRepaint(FrameCounter& frames)
{
    return waitUntil([&] {
        frames.reset();
        if (!waitUntil([&] { return framesCame(frames, 3); }, 2s))
            return false;
        return frames.largestFrame().width() <= 40 && frames.largestFrame().height() <= 20;
    });
}

} // namespace

// A still pill costs nothing: no frame at all. Pulsing bars repaint only their own rectangle.
TEST(PillJourney, aRestingPillRepaintsOnlyItsPulsingBars)
{
    for (const bool pulsing : {false, true}) {
        SCOPED_TRACE(pulsing ? "pulsing bars" : "still bars");
        PrivateDesktop desktop;
        ASSERT_TRUE(desktop.start(plainDesktop(false)));
        launchNotchDemo(desktop, {"--bars", pulsing ? "pulse" : "still"});
        const QList<xcb_window_t> pills = waitForPills(desktop.x());
        ASSERT_EQ(pills.size(), 1);
        FrameCounter frames(desktop.x(), pills[0]);
        if (!pulsing) {
            frames.waitUntilStill();
            frames.reset();
            EXPECT_FALSE(waitUntil([&] { return framesCame(frames, 1); }, 500ms));
            continue;
        }
        ASSERT_TRUE(waitUntilOnlyBarsRepaint(frames));
        frames.reset();
        ASSERT_TRUE(waitUntil([&] { return framesCame(frames, 5); }));
        const QRect area = frames.damagedArea();
        EXPECT_TRUE(idlePill.contains(area)) << area.x() << "," << area.y();
        EXPECT_LE(area.width(), 40);
        EXPECT_LE(area.height(), 20);
    }
}

// Whether `pixel` lies between the surface's ink and the bars' colour, as the bars' antialiased
// edges blend them.
bool blendsInkAndBars(QRgb pixel, QRgb ink, QRgb bars)
{
    const int channels[3][3] = {{qRed(pixel), qRed(ink), qRed(bars)},
                                {qGreen(pixel), qGreen(ink), qGreen(bars)},
                                {qBlue(pixel), qBlue(ink), qBlue(bars)}};
    int widest = 0;
    for (int c = 1; c < 3; ++c)
        if (std::abs(channels[c][2] - channels[c][1]) >
            std::abs(channels[widest][2] - channels[widest][1]))
            widest = c;
    const double t = double(channels[widest][0] - channels[widest][1]) /
                     (channels[widest][2] - channels[widest][1]);
    if (t < -0.01 || t > 1.01)
        return false;
    for (const auto& c : channels)
        if (std::abs(c[0] - (c[1] + t * (c[2] - c[1]))) > 2)
            return false;
    return true;
}

// What a person sees of the pulsing bars, with and without a compositor, before and after the
// pill has opened and closed: they move, drawn in their own colour over the surface's ink, and
// nothing else on the pill changes.
TEST(PillJourney, pulsingBarsMoveOverTheSurfaceAndNothingElseChanges)
{
    const QRgb barsColour = qRgb(150, 220, 170);
    for (const Compositor compositor : {Compositor::none, Compositor::xcompmgr}) {
        SCOPED_TRACE(compositor == Compositor::none ? "no compositor" : "xcompmgr");
        PrivateDesktop desktop;
        ASSERT_TRUE(desktop.start(plainDesktop(false, compositor)));
        SolidBackdrop backdrop(desktop.x(), backdropColour);
        launchNotchDemo(desktop, {"--bars", "pulse"});
        const QList<xcb_window_t> pills = waitForPills(desktop.x());
        ASSERT_EQ(pills.size(), 1);
        FrameCounter frames(desktop.x(), pills[0]);
        ASSERT_TRUE(waitUntilOnlyBarsRepaint(frames));
        frames.reset();
        ASSERT_TRUE(waitUntil([&] { return framesCame(frames, 5); }));
        // The bars' rectangle, in the idle pill.
        const QRect bars = frames.damagedArea().translated(-idlePill.topLeft());
        ASSERT_FALSE(bars.isEmpty());
        const QRect pill = idlePill.translated(pillWindow.topLeft());
        const QImage first = captureScreen(desktop.x(), pill);
        ASSERT_FALSE(first.isNull());
        const QRgb ink = first.pixel(first.rect().center());
        const auto watchTheBars = [&] {
            QSet<QByteArray> pictures;
            for (int capture = 0; capture < 10; ++capture) {
                // The next picture of the bars.
                frames.reset();
                EXPECT_TRUE(waitUntil([&] { return framesCame(frames, 1); }));
                const QImage now = captureScreen(desktop.x(), pill);
                QRect changedOutside;
                QRect unlikeBars;
                for (int y = 0; y < now.height(); ++y)
                    for (int x = 0; x < now.width(); ++x) {
                        const QRgb pixel = now.pixel(x, y);
                        if (!bars.contains(x, y) && pixel != first.pixel(x, y))
                            changedOutside |= QRect(x, y, 1, 1);
                        if (bars.contains(x, y) && !blendsInkAndBars(pixel, ink, barsColour))
                            unlikeBars |= QRect(x, y, 1, 1);
                    }
                EXPECT_TRUE(changedOutside.isEmpty())
                    << changedOutside.x() << "," << changedOutside.y();
                EXPECT_TRUE(unlikeBars.isEmpty()) << unlikeBars.x() << "," << unlikeBars.y();
                const QImage picture = now.copy(bars);
                pictures.insert(QByteArray(reinterpret_cast<const char*>(picture.constBits()),
                                           int(picture.sizeInBytes())));
            }
            // The pulse shows: the bars are seen at several heights.
            EXPECT_GE(pictures.size(), 5);
        };
        watchTheBars();

        desktop.input().movePointer(onThePill);
        ASSERT_TRUE(waitUntil([&] { return looksExpanded(desktop); }));
        desktop.input().movePointer(farBelow);
        ASSERT_TRUE(waitUntil([&] { return looksCollapsed(desktop); }));
        ASSERT_TRUE(waitUntilOnlyBarsRepaint(frames)) << "the closing motion did not end";
        SCOPED_TRACE("after opening and closing");
        watchTheBars();
    }
}

// Opening and closing repaint the surface as it grows and shrinks, never the whole window.
TEST(PillJourney, openingAndClosingRepaintOnlyTheSurface)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start(plainDesktop(false)));
    SolidBackdrop backdrop(desktop.x(), backdropColour);
    launchNotchDemo(desktop, {"--bars", "still"});
    const QList<xcb_window_t> pills = waitForPills(desktop.x());
    ASSERT_EQ(pills.size(), 1);
    FrameCounter frames(desktop.x(), pills[0]);
    frames.waitUntilStill();
    frames.reset();
    desktop.input().movePointer(onThePill);
    ASSERT_TRUE(waitUntil([&] { return looksExpanded(desktop); }));
    frames.waitUntilStill();
    desktop.input().movePointer(farBelow);
    ASSERT_TRUE(waitUntil([&] { return looksCollapsed(desktop); }));
    frames.waitUntilStill();
    EXPECT_GT(frames.frames(), 10);
    const QRect area = frames.damagedArea();
    // The spring overshoots the surface's size a little on the way.
    EXPECT_TRUE(expandedSurface.adjusted(-4, 0, 4, 6).contains(area))
        << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
}

// Activity bars are announced by their label and, without one, not at all: over AT-SPI the demo's
// collapsed pill shows a graphic named "Listening" only when its bars carry that label.
TEST(PillJourney, barsAreAnnouncedOnlyWithALabel)
{
    for (const bool labelled : {false, true}) {
        SCOPED_TRACE(labelled ? "labelled" : "without a label");
        PrivateDesktop desktop;
        DesktopOptions options = plainDesktop(false);
        options.accessibility = true;
        ASSERT_TRUE(desktop.start(options));
        QStringList arguments{"--bars", "still"};
        if (labelled)
            arguments << "--bars-label"
                      << "Listening";
        ServiceProcess& demo = launchNotchDemo(desktop, arguments);
        ASSERT_EQ(waitForPills(desktop.x()).size(), 1);
        const auto application = desktop.accessibility().waitForApplication(demo.pid());
        ASSERT_TRUE(application);
        QStringList images;
        const bool settled = waitUntil([&] {
            images.clear();
            for (const AtspiNode& node : application->findAll("graphic"))
                if (node.has(AtspiState::showing))
                    images << node.name();
            // The pill's window and its content come over the bus a moment after it maps.
            return !application->findAll("filler").isEmpty() && (!labelled || !images.isEmpty());
        });
        EXPECT_TRUE(settled);
        if (labelled)
            EXPECT_EQ(images, QStringList{"Listening"});
        else
            EXPECT_TRUE(images.isEmpty()) << images.join(", ").toStdString();
    }
}
