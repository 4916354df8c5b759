#include "Pinwell/context/ContextEngine.h"
#include "Pinwell/context/MemoryContextPreferences.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/linux/AtspiAccessibility.h"
#include "Platform/linux/X11Workspace.h"
#include "support/desktop/AccessibilityServices.h"
#include "support/desktop/ChromiumBrowser.h"
#include "support/desktop/PageServer.h"
#include "support/desktop/X11Desktop.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

using namespace pinwell;
using namespace pinwell::platform;
using namespace std::chrono_literals;
using pinwell::test::ChromiumBrowser;
using pinwell::test::PageServer;
using pinwell::test::spinUntil;

namespace {

constexpr auto browserPatience = std::chrono::seconds(60);

// The top-level windows of one process, found as a window manager would: children of the root
// window that name the process.
QList<xcb_window_t> windowsOf(qint32 pid)
{
    QList<xcb_window_t> found;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return found;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const char name[] = "_NET_WM_PID";
    auto* atomReply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(sizeof(name) - 1), name), nullptr);
    const xcb_atom_t pidAtom = atomReply ? atomReply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(atomReply);
    auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (tree && pidAtom != XCB_ATOM_NONE) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            auto* property = xcb_get_property_reply(
                c, xcb_get_property(c, 0, children[i], pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
            if (property && xcb_get_property_value_length(property) == 4 &&
                *static_cast<const uint32_t*>(xcb_get_property_value(property)) == uint32_t(pid))
                found.append(children[i]);
            free(property);
        }
    }
    free(tree);
    xcb_disconnect(c);
    return found;
}

} // namespace

// Debian's Chromium on the harness's display: the engine follows it through X11 and reads its
// page through AT-SPI.
class ChromiumEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ChromiumBrowser::isInstalled())
            GTEST_SKIP() << "Chromium is not installed (scripts/install-deps installs it)";
        ASSERT_TRUE(desktop.isConnected());
        ASSERT_TRUE(services.isReady());
        desktop.resetRoot();
        ax.requestTrust(); // before the browser starts, so that it builds its tree
        ASSERT_TRUE(ax.isTrusted());
        ASSERT_TRUE(browser.start(server.address()));
    }

    X11Desktop desktop;
    AccessibilityServices services;
    PageServer server{QStringLiteral("Engine Probe Page")};
    AtspiAccessibility ax;
    ChromiumBrowser browser;
};

TEST_F(ChromiumEngineTest, readsThePageOfTheBrowserInFront)
{
    const qint32 pid = qint32(browser.processId());
    QList<xcb_window_t> windows;
    ASSERT_TRUE(spinUntil([&] { return !(windows = windowsOf(pid)).isEmpty(); }, browserPatience))
        << "Chromium made no window";

    X11Workspace workspace;
    ax.windowTitleHint = [&workspace](qint32 process) {
        return workspace.focusedWindowTitle(process);
    };
    FakeClock clock;
    auto defaults = UserDefaults::inMemory();
    MemoryContextPreferences preferences;
    ContextEngine engine({workspace, ax, clock, *defaults, preferences, {}}, {},
                         QStringLiteral("org.pinwell.Tests"));
    QList<ContextObservation> observations;
    QList<BrowserContextAccessState> access;
    engine.onObservationChanged = [&](const ContextObservation& o) { observations.append(o); };
    engine.onBrowserContextAccessChanged = [&](BrowserContextAccessState s) { access.append(s); };
    engine.setDeepBrowserContext(true, false);
    engine.start();

    desktop.setActiveWindow(windows.first());
    ASSERT_TRUE(spinUntil([&] { return observations.size() >= 2; }, browserPatience));
    EXPECT_EQ(observations.last().context.applicationBundleIdentifier, "org.chromium.Chromium");

    // Each turn of the browser loop reads the page; the page may still be loading at first.
    const QString shown = QStringLiteral("127.0.0.1:%1/probe.html").arg(server.port());
    const auto pageRead = [&] {
        const PinwellContext& place = observations.last().context;
        return place.urlString.value_or(QString()).endsWith(shown) &&
               place.windowTitle == QStringLiteral("Engine Probe Page - Chromium");
    };
    QElapsedTimer timer;
    timer.start();
    while (!pageRead() && timer.elapsed() < browserPatience.count() * 1000) {
        const auto before = observations.size();
        clock.advance(750ms);
        spinUntil([&] { return observations.size() > before; }, 10s);
    }
    ASSERT_TRUE(pageRead()) << observations.last().context.urlString.value_or("none").toStdString();
    EXPECT_EQ(observations.last().context.urlString, server.address())
        << "the scheme the address field hides comes from the page";
    EXPECT_EQ(observations.last().reliability, ContextObservation::Reliability::reliable);
    EXPECT_EQ(observations.last().context.windowTitle, "Engine Probe Page - Chromium");
    EXPECT_EQ(access.last(), BrowserContextAccessState::full);
}
