// The real surface on the harness's X server (Xvfb 1920 x 1080, no window manager): where the
// window sits, its input shape, hover and click behaviour driven through XTest, and focus.
#include "Eavesly/NotchContainer.h"
#include "Eavesly/NotchPanel.h"
#include "Eavesly/NotchPresenter.h"
#include "Eavesly/x11/X11NotchEnvironment.h"
#include "support/TestSupport.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QStringList>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

// Failure messages show rectangles as x,y wxh.
inline void PrintTo(const QRect& r, std::ostream* out)
{
    *out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

inline void PrintTo(const QSize& s, std::ostream* out)
{
    *out << s.width() << "x" << s.height();
}

using namespace eavesly;
using namespace std::chrono_literals;
using pinwell::test::spinUntil;

namespace {

constexpr auto deadline = 10s;
// The standard idle pill (the 190-pixel cutout and 44 on each side, 28 high) at the top
// centre of its 660-pixel window.
const std::vector<QRect> idlePillShape = {QRect(191, 0, 278, 28)};

// A second connection to the display that looks at windows and moves the pointer, as a user
// (or another program) would.
class X11Driver {
public:
    X11Driver() : m_connection(xcb_connect(nullptr, nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~X11Driver() { xcb_disconnect(m_connection); }

    bool connected() const { return !xcb_connection_has_error(m_connection); }

    QRect geometryOnRoot(xcb_window_t window)
    {
        auto* geometry =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        auto* position = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr);
        QRect rect;
        if (geometry && position)
            rect = QRect(position->dst_x, position->dst_y, geometry->width, geometry->height);
        std::free(geometry);
        std::free(position);
        return rect;
    }

    std::vector<QRect> inputShape(xcb_window_t window)
    {
        auto* reply = xcb_shape_get_rectangles_reply(
            m_connection, xcb_shape_get_rectangles(m_connection, window, XCB_SHAPE_SK_INPUT),
            nullptr);
        std::vector<QRect> rects;
        if (!reply)
            return rects;
        const auto* r = xcb_shape_get_rectangles_rectangles(reply);
        for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply); ++i)
            rects.emplace_back(r[i].x, r[i].y, r[i].width, r[i].height);
        std::free(reply);
        return rects;
    }

    std::vector<xcb_atom_t> atomList(xcb_window_t window, const char* property)
    {
        auto cookie =
            xcb_get_property(m_connection, 0, window, atom(property), XCB_ATOM_ATOM, 0, 64);
        auto* reply = xcb_get_property_reply(m_connection, cookie, nullptr);
        std::vector<xcb_atom_t> atoms;
        if (reply && reply->format == 32) {
            const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            atoms.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return atoms;
    }

    xcb_atom_t atom(const char* name)
    {
        auto* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    // Whether a window manager may give the window the keyboard: its WM_HINTS accept input, or
    // its protocols let the manager ask it to take the keyboard.
    bool acceptsFocus(xcb_window_t window)
    {
        auto* reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9),
            nullptr);
        bool input = true; // ICCCM: no hint means the window accepts input
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 8) {
            const auto* hints = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            if (hints[0] & 1) // InputHint
                input = hints[1] != 0;
        }
        std::free(reply);
        const auto protocols = atomList(window, "WM_PROTOCOLS");
        return input || std::find(protocols.begin(), protocols.end(), atom("WM_TAKE_FOCUS")) !=
                            protocols.end();
    }

    xcb_window_t focus()
    {
        auto* reply =
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const xcb_window_t window = reply ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
        std::free(reply);
        return window;
    }

    void place(xcb_window_t window, const QRect& geometry)
    {
        const uint32_t values[] = {uint32_t(geometry.x()), uint32_t(geometry.y()),
                                   uint32_t(geometry.width()), uint32_t(geometry.height())};
        xcb_configure_window(m_connection, window,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             values);
        sync();
    }

    void giveFocus(xcb_window_t window)
    {
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        sync();
    }

    void moveTo(int x, int y)
    {
        xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root,
                            int16_t(x), int16_t(y), 0);
        sync();
    }

    void click()
    {
        xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                            0);
        sync();
    }

    // Hears, as a compositor does, of every window made a child of the root window (mapped,
    // unmapped, configured) and of each part of the root window it is asked to draw anew.
    void watchTopLevelWindows()
    {
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_EXPOSURE;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        sync();
    }

    // Draws the desktop, as far as windows can tell: owns the compositing manager's selection.
    void actAsCompositor()
    {
        watchTopLevelWindows();
        const xcb_window_t owner = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, owner, m_root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const auto atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, 13, "_NET_WM_CM_S0"), nullptr);
        xcb_set_selection_owner(m_connection, owner, atom->atom, XCB_CURRENT_TIME);
        std::free(atom);
        sync();
    }

    // What the server told of `window` since the last call, as a compositor hears it: "map",
    // "unmap", the size of each configuration ("660x364"), and the parts of the root window it
    // was asked to draw anew by a window ("redraw 566,0 788x428").
    QStringList changesOf(xcb_window_t window)
    {
        sync();
        QStringList changes;
        while (auto* event = xcb_poll_for_event(m_connection)) {
            const uint8_t type = event->response_type & ~0x80;
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
            const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
            if (type == XCB_MAP_NOTIFY && map->window == window)
                changes << QStringLiteral("map");
            else if (type == XCB_UNMAP_NOTIFY && unmap->window == window)
                changes << QStringLiteral("unmap");
            else if (type == XCB_CONFIGURE_NOTIFY && configure->window == window)
                changes << QStringLiteral("%1x%2").arg(configure->width).arg(configure->height);
            else if (event->response_type & 0x80 && type == XCB_EXPOSE && expose->window == m_root)
                changes << QStringLiteral("redraw %1,%2 %3x%4")
                               .arg(expose->x)
                               .arg(expose->y)
                               .arg(expose->width)
                               .arg(expose->height);
            std::free(event);
        }
        return changes;
    }

    void sync()
    {
        std::free(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
};

// An ordinary application window under the surface that records the presses it receives.
class WindowBelow : public QWidget {
public:
    WindowBelow()
    {
        setWindowFlag(Qt::FramelessWindowHint);
        setGeometry(0, 0, 1920, 1080);
    }
    std::vector<QPoint> presses;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        presses.push_back(event->globalPosition().toPoint());
    }
};

class X11SurfaceTest : public ::testing::Test {
protected:
    pinwell::platform::SystemClock clock;
    X11NotchEnvironment x11;

    void SetUp() override
    {
        ASSERT_TRUE(driver.connected());
        driver.moveTo(960, 700); // away from the surface
    }

    std::unique_ptr<NotchPresenter> install(NotchConfiguration config)
    {
        auto presenter = std::make_unique<NotchPresenter>(config, NotchMotion::standard(),
                                                          NotchStyle::standard(), std::nullopt,
                                                          x11.environment(clock));
        presenter->install([] { return new QLabel("Pinwell"); },
                           [] { return new QLabel("Expanded"); });
        EXPECT_TRUE(presenter->isInstalled());
        EXPECT_TRUE(spinUntil([&] { return presenter->isPresentationVisible(); }, deadline));
        return presenter;
    }

    xcb_window_t windowOf(const NotchPresenter& presenter)
    {
        return xcb_window_t(presenter.panel()->windowNumber());
    }

    void showBelow(WindowBelow& below)
    {
        below.show();
        ASSERT_TRUE(spinUntil(
            [&] { return below.windowHandle() && below.windowHandle()->isExposed(); }, deadline));
    }

    // The window below, shown with the keyboard.
    xcb_window_t withKeyboard(WindowBelow& below)
    {
        showBelow(below);
        below.activateWindow();
        const xcb_window_t window = xcb_window_t(below.winId());
        spinUntil([&] { return driver.focus() == window; }, deadline);
        return window;
    }

    X11Driver driver;
};

} // namespace

TEST_F(X11SurfaceTest, windowSitsAtTheTopCentreAndTakesInputOnlyOnThePillWhileCollapsed)
{
    auto presenter = install(NotchConfiguration::standard());
    // A plain 1920 x 1080 display: the idle pill is 190 x 28; the window holds the expanded
    // surface (540 x 260) and the standard style's shadow room (60 each side, 76 below).
    EXPECT_EQ(presenter->currentPanelFrame(), Rect(630, 716, 660, 364));
    const xcb_window_t window = windowOf(*presenter);
    EXPECT_TRUE(spinUntil([&] { return driver.geometryOnRoot(window) == QRect(630, 0, 660, 364); },
                          deadline))
        << "at " << driver.geometryOnRoot(window).x() << "," << driver.geometryOnRoot(window).y();
    spinUntil([&] { return driver.inputShape(window) == idlePillShape; }, deadline);
    EXPECT_EQ(driver.inputShape(window), idlePillShape);
    // The first type a window manager knows is the one it goes by; a tiling one makes any window
    // that names the dock type a bar across the screen.
    const auto types = driver.atomList(window, "_NET_WM_WINDOW_TYPE");
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.at(0), driver.atom("_NET_WM_WINDOW_TYPE_NOTIFICATION"));
    EXPECT_EQ(std::find(types.begin(), types.end(), driver.atom("_NET_WM_WINDOW_TYPE_DOCK")),
              types.end());
    EXPECT_FALSE(driver.acceptsFocus(window));

    const auto states = driver.atomList(window, "_NET_WM_STATE");
    for (const char* state : {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY",
                              "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_NE(std::find(states.begin(), states.end(), driver.atom(state)), states.end())
            << state;
}

// Something makes the window huge (a window manager that misreads its size hints): nothing is
// laid out or painted at that size, so no backing store of that size is made, and the window goes
// back to its own size and place.
TEST_F(X11SurfaceTest, aWindowMadeAnotherSizeIsNotPaintedAndGoesBack)
{
    auto presenter = install(NotchConfiguration::standard());
    const xcb_window_t window = windowOf(*presenter);
    NotchPanel* panel = presenter->panel();
    const QRect own(630, 0, 660, 364);
    ASSERT_TRUE(spinUntil([&] { return driver.geometryOnRoot(window) == own; }, deadline));

    driver.place(window, QRect(0, 0, 8000, 8000));
    ASSERT_EQ(driver.geometryOnRoot(window), QRect(0, 0, 8000, 8000));
    QSize largest;
    EXPECT_TRUE(spinUntil(
        [&] {
            largest = largest.expandedTo(panel->backingStore()->size()).expandedTo(panel->size());
            return driver.geometryOnRoot(window) == own;
        },
        deadline));
    EXPECT_EQ(largest, QSize(660, 364));
}

// A compositor that made a shadow for the window before it saw it shown drops it when the window's
// size changes, and what it drew of that shadow beyond the window stays until that room is drawn
// anew: each time the window is shown, its size changes after the map and comes back, and then the
// room around it is drawn anew. A move by someone else is no showing.
TEST_F(X11SurfaceTest, eachShowingIsFollowedByAResizeAndBackAndTheRoomAroundIsDrawnAnew)
{
    driver.actAsCompositor();
    auto presenter = install(NotchConfiguration::standard());
    const xcb_window_t window = windowOf(*presenter);
    NotchPanel* panel = presenter->panel();
    QStringList changes;
    const QString showing = QStringLiteral("660x363 660x364 redraw 566,0 788x428");
    const auto showingSeen = [&] {
        changes << driver.changesOf(window);
        const auto last = changes.lastIndexOf(QStringLiteral("map"));
        return last >= 0 && changes.mid(last).join(' ').contains(showing);
    };
    EXPECT_TRUE(spinUntil(showingSeen, deadline)) << changes.join(' ').toStdString();

    changes.clear();
    driver.place(window, QRect(600, 0, 660, 364));
    ASSERT_TRUE(spinUntil([&] { return panel->pos().x() == 600; }, deadline));
    ASSERT_TRUE(spinUntil(
        [&] {
            return panel->pos().x() == 630 &&
                   driver.geometryOnRoot(window) == QRect(630, 0, 660, 364);
        },
        deadline));
    changes << driver.changesOf(window);
    EXPECT_FALSE(changes.join(' ').contains(QStringLiteral("660x363")))
        << changes.join(' ').toStdString();
    EXPECT_FALSE(changes.join(' ').contains(QStringLiteral("redraw")))
        << changes.join(' ').toStdString();

    changes.clear();
    panel->hide();
    panel->showOnTop();
    EXPECT_TRUE(spinUntil(showingSeen, deadline)) << changes.join(' ').toStdString();
    EXPECT_EQ(changes.count(QStringLiteral("660x363")), 1) << changes.join(' ').toStdString();
    EXPECT_EQ(changes.filter(QStringLiteral("redraw")).size(), 1)
        << changes.join(' ').toStdString();
}

// Without a compositor there is no shadow to drop: the window keeps its size when shown.
TEST_F(X11SurfaceTest, withoutACompositorAShowingKeepsItsSize)
{
    driver.watchTopLevelWindows();
    auto presenter = install(NotchConfiguration::standard());
    const xcb_window_t window = windowOf(*presenter);
    NotchPanel* panel = presenter->panel();
    panel->hide();
    panel->showOnTop();
    QStringList changes;
    ASSERT_TRUE(spinUntil(
        [&] {
            changes << driver.changesOf(window);
            return changes.contains(QStringLiteral("map")) && panel->windowHandle()->isExposed();
        },
        deadline));
    spinUntil([] { return false; }, 500ms);
    changes << driver.changesOf(window);
    EXPECT_FALSE(changes.join(' ').contains(QStringLiteral("660x363")))
        << changes.join(' ').toStdString();
}

TEST_F(X11SurfaceTest, inputShapeIsTheInteractiveRectangleWhileExpanded)
{
    auto presenter = install(NotchConfiguration::standard());
    const xcb_window_t window = windowOf(*presenter);
    presenter->expand(NotchExpandReason::programmatic);
    const std::vector<QRect> expanded = {QRect(60, 0, 540, 288)};
    EXPECT_TRUE(spinUntil([&] { return driver.inputShape(window) == expanded; }, deadline));
    presenter->showPeek(true);
    const std::vector<QRect> peek = {QRect(185, 0, 290, 63)};
    EXPECT_TRUE(spinUntil([&] { return driver.inputShape(window) == peek; }, deadline));
    presenter->collapse();
    spinUntil([&] { return driver.inputShape(window) == idlePillShape; }, deadline);
    EXPECT_EQ(driver.inputShape(window), idlePillShape);
}

TEST_F(X11SurfaceTest, aHiddenIdleSurfaceTakesNoInput)
{
    auto config = NotchConfiguration::standard();
    config.hidesIdleSurface = true;
    auto presenter = install(config);
    const xcb_window_t window = windowOf(*presenter);
    ASSERT_TRUE(spinUntil([&] { return !presenter->container()->isAnimating(); }, deadline));
    EXPECT_TRUE(driver.inputShape(window).empty());
}

TEST_F(X11SurfaceTest, hoverExpandsAfterTheDelayAndLeavingCollapsesAfterTheCloseDelay)
{
    auto config = NotchConfiguration::standard();
    config.expandedPointerExitDelay = 0.3;
    auto presenter = install(config);
    const xcb_window_t window = windowOf(*presenter);

    QElapsedTimer timer;
    timer.start();
    driver.moveTo(960, 14); // on the pill
    ASSERT_TRUE(spinUntil([&] { return presenter->phase() == NotchPhase::expanded; }, deadline));
    EXPECT_GE(timer.elapsed(), 150);
    EXPECT_EQ(presenter->expandReason(), NotchExpandReason::hover);
    EXPECT_TRUE(
        spinUntil([&] { return driver.inputShape(window) == std::vector{QRect(60, 0, 540, 288)}; },
                  deadline));

    timer.restart();
    driver.moveTo(960, 700); // away
    ASSERT_TRUE(spinUntil([&] { return presenter->phase() == NotchPhase::collapsed; }, deadline));
    EXPECT_GE(timer.elapsed(), 300);
    spinUntil([&] { return driver.inputShape(window) == idlePillShape; }, deadline);
    EXPECT_EQ(driver.inputShape(window), idlePillShape);
}

TEST_F(X11SurfaceTest, clickOutsideCollapsesAndReachesTheWindowBelow)
{
    WindowBelow below;
    showBelow(below);
    auto presenter = install(NotchConfiguration::standard());
    presenter->expand(NotchExpandReason::programmatic);
    const xcb_window_t window = windowOf(*presenter);
    ASSERT_TRUE(spinUntil([&] { return !driver.inputShape(window).empty(); }, deadline));

    driver.moveTo(640, 100); // in the panel's shadow room, outside the surface
    driver.click();
    EXPECT_TRUE(spinUntil(
        [&] { return presenter->phase() == NotchPhase::collapsed && !below.presses.empty(); },
        deadline));
    ASSERT_EQ(below.presses.size(), 1u);
    EXPECT_EQ(below.presses[0], QPoint(640, 100));
}

TEST_F(X11SurfaceTest, clickOnThePillTakesTheKeyboardAndCollapseGivesItBack)
{
    WindowBelow below;
    const xcb_window_t belowWindow = withKeyboard(below);
    ASSERT_EQ(driver.focus(), belowWindow);

    auto presenter = install(NotchConfiguration::clickOnly());
    const xcb_window_t window = windowOf(*presenter);
    driver.moveTo(960, 14);
    driver.click();
    ASSERT_TRUE(spinUntil([&] { return presenter->phase() == NotchPhase::expanded; }, deadline));
    EXPECT_EQ(presenter->expandReason(), NotchExpandReason::click);
    EXPECT_TRUE(spinUntil([&] { return driver.focus() == window; }, deadline));
    EXPECT_TRUE(driver.acceptsFocus(window));

    presenter->collapse();
    EXPECT_TRUE(spinUntil([&] { return driver.focus() == belowWindow; }, deadline));
    EXPECT_TRUE(spinUntil([&] { return !driver.acceptsFocus(window); }, deadline));
    EXPECT_EQ(driver.atomList(window, "_NET_WM_WINDOW_TYPE").at(0),
              driver.atom("_NET_WM_WINDOW_TYPE_NOTIFICATION"));
}

// The keyboard reaches the idle pill though it never asked for it (a window manager that answers
// a request the pill has given up, or that heeds no hints): the pill gives it back.
TEST_F(X11SurfaceTest, theKeyboardGivenToTheIdlePillGoesBack)
{
    WindowBelow below;
    const xcb_window_t belowWindow = withKeyboard(below);
    ASSERT_EQ(driver.focus(), belowWindow);

    auto presenter = install(NotchConfiguration::clickOnly());
    const xcb_window_t window = windowOf(*presenter);
    presenter->expand(NotchExpandReason::click);
    ASSERT_TRUE(spinUntil([&] { return driver.focus() == window; }, deadline));
    presenter->collapse();
    ASSERT_TRUE(spinUntil([&] { return driver.focus() == belowWindow; }, deadline));

    driver.giveFocus(window);
    EXPECT_TRUE(spinUntil([&] { return driver.focus() == belowWindow; }, deadline));
}

TEST_F(X11SurfaceTest, hoverExpansionLeavesTheKeyboardAlone)
{
    WindowBelow below;
    const xcb_window_t belowWindow = withKeyboard(below);
    ASSERT_EQ(driver.focus(), belowWindow);

    auto presenter = install(NotchConfiguration::standard());
    driver.moveTo(960, 14);
    ASSERT_TRUE(spinUntil([&] { return presenter->phase() == NotchPhase::expanded; }, deadline));
    EXPECT_TRUE(spinUntil([&] { return !presenter->container()->isAnimating(); }, deadline));
    EXPECT_EQ(driver.focus(), belowWindow);
}
