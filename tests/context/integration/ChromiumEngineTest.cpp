#include "Pinwell/context/ContextEngine.h"
#include "Pinwell/context/MemoryContextPreferences.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/linux/AtspiAccessibility.h"
#include "Platform/linux/AtspiAccessibilitySwitch.h"
#include "Platform/linux/LinuxFileBookmarks.h"
#include "Platform/linux/X11Workspace.h"
#include "support/desktop/AccessibilityServices.h"
#include "support/desktop/ChromiumBrowser.h"
#include "support/desktop/FirefoxBrowser.h"
#include "support/desktop/PageServer.h"
#include "support/desktop/X11Desktop.h"
#include "support/e2e/AtspiClient.h"
#include "support/e2e/XConnection.h"
#include "support/e2e/XInput.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

using namespace pinwell;
using namespace pinwell::platform;
using namespace std::chrono_literals;
using pinwell::test::ChromiumBrowser;
using pinwell::test::FirefoxBrowser;
using pinwell::test::PageServer;
using pinwell::test::spinUntil;

namespace {

constexpr auto browserPatience = std::chrono::seconds(60);

// The real accessibility, counting the calls the engine makes into the browser's tree.
class CountingAccessibility final : public Accessibility {
public:
    explicit CountingAccessibility(Accessibility& real) : m_real(real) {}
    int calls = 0;

    bool isTrusted() override { return m_real.isTrusted(); }
    void requestTrust() override { m_real.requestTrust(); }
    QCoro::Task<std::optional<AccessibleElement>> applicationElement(qint32 pid) override
    {
        ++calls;
        return m_real.applicationElement(pid);
    }
    QCoro::Task<std::optional<AccessibleElement>> focusedWindow(AccessibleElement e) override
    {
        ++calls;
        return m_real.focusedWindow(e);
    }
    QCoro::Task<std::optional<AccessibleElement>> focusedElement(AccessibleElement e) override
    {
        ++calls;
        return m_real.focusedElement(e);
    }
    QCoro::Task<std::optional<AccessibleElement>> parent(AccessibleElement e) override
    {
        ++calls;
        return m_real.parent(e);
    }
    QCoro::Task<std::optional<QList<AccessibleElement>>> children(AccessibleElement e) override
    {
        ++calls;
        return m_real.children(e);
    }
    QCoro::Task<std::optional<AccessibleRole>> role(AccessibleElement e) override
    {
        ++calls;
        return m_real.role(e);
    }
    QCoro::Task<std::optional<QString>> text(AccessibleElement e, AccessibleText a) override
    {
        ++calls;
        return m_real.text(e, a);
    }
    QCoro::Task<bool> isItemView(AccessibleElement e) override
    {
        ++calls;
        return m_real.isItemView(e);
    }
    QCoro::Task<std::optional<AccessibleSelection>> selection(AccessibleElement e) override
    {
        ++calls;
        return m_real.selection(e);
    }
    QCoro::Task<bool> exposeTree(AccessibleElement e) override
    {
        ++calls;
        return m_real.exposeTree(e);
    }
    QCoro::Task<std::optional<AccessibleElement>> shownWebArea(AccessibleElement e) override
    {
        ++calls;
        return m_real.shownWebArea(e);
    }
    QCoro::Task<bool> isShown(AccessibleElement e) override
    {
        ++calls;
        return m_real.isShown(e);
    }
    QCoro::Task<bool> isChecked(AccessibleElement e) override
    {
        ++calls;
        return m_real.isChecked(e);
    }
    QCoro::Task<bool> isFocused(AccessibleElement e) override
    {
        ++calls;
        return m_real.isFocused(e);
    }
    std::unique_ptr<AccessibleWatch> followPage(AccessibleElement e,
                                                std::function<void()> onChange) override
    {
        return m_real.followPage(e, std::move(onChange));
    }
    std::unique_ptr<AccessibleWatch> followText(AccessibleElement e,
                                                std::function<void()> onChange) override
    {
        return m_real.followText(e, std::move(onChange));
    }
    std::unique_ptr<AccessibleWatch> followSelection(AccessibleElement e,
                                                     std::function<void(bool)> onChange) override
    {
        return m_real.followSelection(e, std::move(onChange));
    }

private:
    Accessibility& m_real;
};

} // namespace

// Real browsers on the harness's display: the engine follows them through X11 and reads their
// pages through AT-SPI. The test plays the window manager: it makes a window active and gives it
// the keyboard.
class BrowserEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(desktop.isConnected());
        ASSERT_TRUE(services.isReady());
        desktop.resetRoot();
        ax.requestTrust(); // before the browser starts, so that it builds its tree
        ASSERT_TRUE(
            pinwell::test::spinUntil([&] { return ax.isTrusted(); }, std::chrono::seconds(5)));
    }
    void TearDown() override
    {
        if (engine)
            engine->stop();
        settleCalls(); // reads still under way finish before the objects they use go
    }

    // Builds the engine once the browser's first window (titled with `suffix`) is there.
    xcb_window_t startEngine(qint32 pid, const QString& suffix)
    {
        std::optional<xcb_window_t> window;
        EXPECT_TRUE(
            spinUntil([&] { return (window = desktop.windowTitled(pid, suffix)).has_value(); },
                      browserPatience))
            << "the browser made no window";
        this->pid = pid;
        workspace = std::make_unique<X11Workspace>();
        ax.windowTitleHint = [this](qint32 process) {
            return workspace->focusedWindowTitle(process);
        };
        engine = std::make_unique<ContextEngine>(
            ContextEngine::Environment{
                *workspace, counting, clock, *defaults, fileBookmarks, preferences, {}},
            ContextEngine::Readers{}, QStringLiteral("org.pinwell.Tests"));
        engine->onObservationChanged = [this](const ContextObservation& o) {
            observations.append(o);
        };
        engine->onBrowserContextAccessChanged = [this](BrowserContextAccessState s) {
            access.append(s);
        };
        engine->setDeepBrowserContext(true, false);
        engine->start();
        return window.value_or(0);
    }

    // Turns of the browser loop until the place published is `address` with `title`; the page
    // may still be loading at first.
    bool reads(const QString& address, const QString& title)
    {
        const auto shown = [&] {
            if (observations.isEmpty())
                return false;
            const PinwellContext& place = observations.last().context;
            return place.urlString == address && place.windowTitle == title;
        };
        QElapsedTimer timer;
        timer.start();
        while (!shown() && timer.elapsed() < browserPatience.count() * 1000) {
            const auto before = observations.size();
            clock.advance(750ms);
            spinUntil([&] { return observations.size() > before; }, 10s);
        }
        return shown();
    }
    // A window of the browser, not among `known`, whose title ends with `suffix`, once shown;
    // zero when none came.
    xcb_window_t newWindow(const QList<xcb_window_t>& known, const QString& suffix)
    {
        xcb_window_t window = 0;
        spinUntil(
            [&] {
                for (xcb_window_t w : desktop.windowsOf(pid)) {
                    if (!known.contains(w) && desktop.titleOf(w).endsWith(suffix))
                        window = w;
                }
                return window != 0;
            },
            browserPatience);
        return window;
    }
    QString lastAddress() const
    {
        return observations.isEmpty()
                   ? QString("nothing")
                   : observations.last().context.urlString.value_or("none") + " | " +
                         observations.last().context.windowTitle.value_or("none");
    }
    // Spins the event loop until no more calls go into the accessibility tree (the reads and
    // searches under way have ended).
    void settleCalls()
    {
        for (int last = -1; last != counting.calls;) {
            last = counting.calls;
            spinUntil([] { return false; }, 400ms);
        }
    }
    // A single-page site in front, its page read: each of its keys changes the address without
    // a load, and the engine reads the new address once the browser tells of it, without any
    // turn of its loop, which rests while nothing changes.
    void followsAddressesChangedWithoutALoad(const QString& host, const QString& title)
    {
        pinwell::e2e::XConnection x(qEnvironmentVariable("DISPLAY"));
        pinwell::e2e::XInput hands(x);
        // What the page's loading set off ends first. The browser's news waits for the event
        // loop: what starts while the clock moves on is the engine's own turns.
        settleCalls();
        clock.advance(1s);
        settleCalls();
        counting.calls = 0;
        clock.advance(10s);
        EXPECT_EQ(counting.calls, 0) << "the page was read in turns at rest";
        settleCalls();
        std::optional<AccessibleElement> field;
        const auto application = pinwell::test::await(ax.applicationElement(pid));
        ASSERT_TRUE(application);
        const auto frame = pinwell::test::await(ax.focusedWindow(*application));
        ASSERT_TRUE(frame);
        pinwell::test::await(AccessibilityBrowserContextProvider::searchAddressField(
            ax, *frame, nullptr, nullptr, &field));
        ASSERT_TRUE(field) << "no address field";
        struct Case {
            const char* key;
            const char* path;
        };
        for (const Case& c : {Case{"j", "/second.html"}, Case{"m", "/second.html#more"},
                              Case{"k", "/first.html"}}) {
            SCOPED_TRACE(c.key);
            const QString address = site.address(host, QString::fromLatin1(c.path));
            ASSERT_TRUE(hands.type(QString::fromLatin1(c.key)));
            // The read comes a moment after the field's last change: the browser changes its
            // text in steps.
            EXPECT_TRUE(spinUntil(
                [&] {
                    const auto shown = pinwell::test::await(ax.text(*field, AccessibleText::value));
                    return shown && AccessibilityBrowserContextProvider::designatesPageAddress(
                                        *shown, address);
                },
                20s))
                << "the address field never showed the new address";
            const auto before = observations.size();
            clock.advance(ContextEngine::titleChangeDelay);
            spinUntil([&] { return observations.size() > before; }, 10s);
            EXPECT_EQ(lastAddress(), address + " | " + title);
            settleCalls();
            clock.advance(ContextEngine::titleChangeDelay); // news heard during the read
            settleCalls();
        }
    }

    // One turn of the browser loop, and the calls it made into the accessibility tree.
    int callsOfOneRead()
    {
        const auto before = observations.size();
        counting.calls = 0;
        clock.advance(750ms);
        spinUntil([&] { return observations.size() > before; }, 10s);
        return counting.calls;
    }
    // The browser comes to the front again, as after another application, and is read 150 ms
    // later: the calls that read made into the accessibility tree.
    int callsOfOneReturn()
    {
        const auto before = observations.size();
        engine->setDeepBrowserContext(true, false); // the dispatcher runs again
        counting.calls = 0;
        clock.advance(ContextEngine::browserActivationDelay);
        spinUntil([&] { return observations.size() > before + 1; }, 10s);
        return counting.calls;
    }

    X11Desktop desktop;
    AccessibilityServices services;
    PageServer server{QStringLiteral("Engine Probe Page")};
    PageServer site{QStringLiteral("Channel"), pinwell::test::singlePageSiteScript};
    AtspiAccessibilitySwitch trust;
    AtspiAccessibility ax{trust};
    CountingAccessibility counting{ax};
    FakeClock clock;
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    LinuxFileBookmarks fileBookmarks;
    MemoryContextPreferences preferences;
    std::unique_ptr<X11Workspace> workspace;
    std::unique_ptr<ContextEngine> engine;
    QList<ContextObservation> observations;
    QList<BrowserContextAccessState> access;
    qint32 pid = 0;
};

class ChromiumEngineTest : public BrowserEngineTest {
protected:
    void SetUp() override
    {
        if (!ChromiumBrowser::isInstalled())
            GTEST_SKIP() << "Chromium is not installed (scripts/install-deps installs it)";
        BrowserEngineTest::SetUp();
    }
    xcb_window_t startBrowser(const QString& address)
    {
        EXPECT_TRUE(browser.start(address));
        return startEngine(browser.processId(), QStringLiteral(" - Chromium"));
    }

    // The place is named by the page's own title; the window's adds the browser's name.
    const QString title = QStringLiteral("Engine Probe Page");
    const QString windowTitle = QStringLiteral("Engine Probe Page - Chromium");
    ChromiumBrowser browser;
};

TEST_F(ChromiumEngineTest, readsThePageOfTheBrowserInFront)
{
    desktop.focus(startBrowser(server.address()));
    ASSERT_TRUE(reads(server.address(), title)) << lastAddress().toStdString();
    EXPECT_EQ(observations.last().context.applicationId, "org.chromium.Chromium");
    EXPECT_EQ(observations.last().reliability, ContextObservation::Reliability::reliable);
    EXPECT_EQ(access.last(), BrowserContextAccessState::full);
}

TEST_F(ChromiumEngineTest, aLocalServerOnANamedHostKeepsItsScheme)
{
    const QString address = server.address("localhost", "/e.html");
    desktop.focus(startBrowser(address));
    EXPECT_TRUE(reads(address, title)) << lastAddress().toStdString();
}

// What the person types in the address field is read as they type, but it is not the place,
// on another site or on the page's own.
TEST_F(ChromiumEngineTest, halfTypedAddressIsNotThePlace)
{
    desktop.focus(startBrowser(server.address()));
    ASSERT_TRUE(reads(server.address(), title)) << lastAddress().toStdString();
    settleCalls();

    pinwell::e2e::XConnection x(qEnvironmentVariable("DISPLAY"));
    pinwell::e2e::XInput hands(x);
    for (const QString& typed : {QStringLiteral("example.org/half"),
                                 QStringLiteral("127.0.0.1:%1/ha").arg(server.port())}) {
        SCOPED_TRACE(typed.toStdString());
        ASSERT_TRUE(hands.pressChord("Ctrl+l"));
        ASSERT_TRUE(hands.type(typed));
        settleCalls();
        EXPECT_GT(callsOfOneRead(), 0) << "the typing was not read";
        EXPECT_EQ(lastAddress(), server.address() + " | " + title);
        ASSERT_TRUE(hands.pressChord("Escape"));
        settleCalls();
    }
}

// Once another page is loaded in a tab, Chromium keeps the page before alive outside the tree,
// still answering with its address, and leaves an empty page object in the tab: the page read is
// the one loaded last, on another host and back on the first.
TEST_F(ChromiumEngineTest, aPageLoadedInTheSameTabIsReadInsteadOfTheOneBefore)
{
    const QString first = server.address("127.0.0.1", "/first.html");
    desktop.focus(startBrowser(first));
    ASSERT_TRUE(reads(first, title)) << lastAddress().toStdString();

    pinwell::e2e::XConnection x(qEnvironmentVariable("DISPLAY"));
    pinwell::e2e::XInput hands(x);
    pinwell::e2e::AtspiClient client(QDBusConnection::sessionBus());
    const auto chromium = client.waitForApplication(pid);
    ASSERT_TRUE(chromium);
    for (const QString& next : {server.address("localhost", "/second.html"),
                                server.address("127.0.0.1", "/third.html")}) {
        ASSERT_TRUE(hands.pressChord("Ctrl+l"));
        const auto field = chromium->waitFor("entry", "Address and search bar");
        ASSERT_TRUE(field && pinwell::e2e::waitUntil(
                                 [&] { return field->has(pinwell::e2e::AtspiState::focused); }));
        ASSERT_TRUE(hands.type(next));
        ASSERT_TRUE(hands.pressChord("Return"));
        EXPECT_TRUE(reads(next, title)) << lastAddress().toStdString();
    }
}

TEST_F(ChromiumEngineTest, twoWindowsWithOneTitleEachGiveTheirOwnPage)
{
    const QString first = server.address("127.0.0.1", "/first.html");
    const QString second = server.address("127.0.0.1", "/second.html");
    const xcb_window_t firstWindow = startBrowser(first);
    desktop.focus(firstWindow);
    ASSERT_TRUE(reads(first, title)) << lastAddress().toStdString();

    browser.openWindow(second);
    xcb_window_t secondWindow = 0;
    ASSERT_TRUE(spinUntil(
        [&] {
            for (xcb_window_t w : desktop.windowsOf(pid)) {
                if (w != firstWindow && desktop.titleOf(w) == windowTitle)
                    secondWindow = w;
            }
            return secondWindow != 0;
        },
        browserPatience));
    desktop.focus(secondWindow);
    EXPECT_TRUE(reads(second, title)) << lastAddress().toStdString();
    desktop.focus(firstWindow);
    EXPECT_TRUE(reads(first, title)) << lastAddress().toStdString();
}

// A new window, normal or incognito, shows its address field before its page: until the page's
// own address is read, the window gives no place, never the field's text with a guessed scheme
// ("https://" for an http page) nor the empty window's title.
TEST_F(ChromiumEngineTest, aNewWindowGivesNoPlaceUntilItsPageIsRead)
{
    const QString first = server.address("127.0.0.1", "/first.html");
    const xcb_window_t firstWindow = startBrowser(first);
    desktop.focus(firstWindow);
    ASSERT_TRUE(reads(first, title)) << lastAddress().toStdString();

    QList<xcb_window_t> known = desktop.windowsOf(pid);
    for (const QStringList& options : {QStringList{}, QStringList{"--incognito"}}) {
        const QString next = server.address("127.0.0.1", QString("/new%1.html").arg(known.size()));
        browser.openWindow(next, options);
        const xcb_window_t window = newWindow(known, " - Chromium");
        ASSERT_TRUE(window);
        known = desktop.windowsOf(pid);
        const auto from = observations.size();
        desktop.focus(window);
        EXPECT_TRUE(reads(next, title)) << lastAddress().toStdString();
        for (qsizetype i = from; i < observations.size(); ++i) {
            const PinwellContext& place = observations.at(i).context;
            if (place.urlString || place.windowTitle) {
                EXPECT_EQ(place.urlString.value_or("none") + " | " +
                              place.windowTitle.value_or("none"),
                          next + " | " + title)
                    << options.join(' ').toStdString();
            }
        }
    }
}

TEST_F(ChromiumEngineTest, anAddressChangedWithoutALoadIsRead)
{
    const QString first = site.address("127.0.0.1", "/first.html");
    desktop.focus(startBrowser(first));
    ASSERT_TRUE(reads(first, "Channel")) << lastAddress().toStdString();
    followsAddressesChangedWithoutALoad("127.0.0.1", "Channel");
}

TEST_F(ChromiumEngineTest, steadyReadsTouchOnlyThePageAlreadyFound)
{
    desktop.focus(startBrowser(server.address()));
    ASSERT_TRUE(reads(server.address(), title)) << lastAddress().toStdString();
    settleCalls(); // the window's address field is found and followed
    // A page that is still settling (late load events on a busy machine) may be found once
    // more; after that, every read of the unchanged page must stay with what was found.
    // A steady read asks whether the page is still shown, then its address and title, and
    // what the address field shows.
    for (int turn = 0; turn < 3 && callsOfOneReturn() > 4; ++turn) {
    }
    for (int turn = 0; turn < 5; ++turn) {
        EXPECT_LE(callsOfOneReturn(), 4) << "the tree is walked again on an unchanged page";
        EXPECT_EQ(lastAddress(), server.address() + " | " + title);
    }
}

class FirefoxEngineTest : public BrowserEngineTest {
protected:
    void SetUp() override
    {
        if (!FirefoxBrowser::isInstalled())
            GTEST_SKIP() << "Firefox is not installed (scripts/install-deps installs it)";
        BrowserEngineTest::SetUp();
    }

    FirefoxBrowser browser;
};

TEST_F(FirefoxEngineTest, readsEachWindowsPageThroughItsDocumentAddress)
{
    const QString first = server.address("localhost", "/first.html");
    const QString second = server.address("localhost", "/second.html");
    ASSERT_TRUE(browser.start(first));
    const xcb_window_t firstWindow =
        startEngine(browser.processId(), QStringLiteral(" Mozilla Firefox"));
    desktop.focus(firstWindow);
    ASSERT_TRUE(reads(first, "Engine Probe Page")) << lastAddress().toStdString();
    EXPECT_EQ(observations.last().context.applicationId, "org.mozilla.firefox");

    browser.openWindow(second);
    xcb_window_t secondWindow = 0;
    ASSERT_TRUE(spinUntil(
        [&] {
            for (xcb_window_t w : desktop.windowsOf(pid)) {
                if (w != firstWindow && desktop.titleOf(w).startsWith("Engine Probe Page"))
                    secondWindow = w;
            }
            return secondWindow != 0;
        },
        browserPatience));
    desktop.focus(secondWindow);
    EXPECT_TRUE(reads(second, "Engine Probe Page")) << lastAddress().toStdString();
    desktop.focus(firstWindow);
    EXPECT_TRUE(reads(first, "Engine Probe Page")) << lastAddress().toStdString();
}

TEST_F(FirefoxEngineTest, anAddressChangedWithoutALoadIsRead)
{
    const QString first = site.address("localhost", "/first.html");
    ASSERT_TRUE(browser.start(first));
    desktop.focus(startEngine(browser.processId(), QStringLiteral(" Mozilla Firefox")));
    ASSERT_TRUE(reads(first, "Channel")) << lastAddress().toStdString();
    followsAddressesChangedWithoutALoad("localhost", "Channel");
}

// A window opened with Ctrl+N comes to the front while Firefox still marks the window before as
// its active one: the new window's own page (its new tab) is the place, never the page of the
// window before.
TEST_F(FirefoxEngineTest, aWindowOpenedWithCtrlNGivesItsOwnPage)
{
    const QString first = server.address("localhost", "/first.html");
    ASSERT_TRUE(browser.start(first));
    const xcb_window_t firstWindow =
        startEngine(browser.processId(), QStringLiteral(" Mozilla Firefox"));
    desktop.focus(firstWindow);
    ASSERT_TRUE(reads(first, "Engine Probe Page")) << lastAddress().toStdString();

    pinwell::e2e::XConnection x(qEnvironmentVariable("DISPLAY"));
    pinwell::e2e::XInput hands(x);
    QList<xcb_window_t> known = desktop.windowsOf(pid);
    xcb_window_t before = firstWindow;
    for (int round = 1; round <= 3; ++round) {
        desktop.focus(before);
        ASSERT_TRUE(hands.pressChord("Ctrl+n"));
        const xcb_window_t window = newWindow(known, "Mozilla Firefox");
        ASSERT_TRUE(window);
        known = desktop.windowsOf(pid);
        const auto from = observations.size();
        desktop.focus(window);
        // The new tab may show before its page has an address: it gives at most its title.
        for (int turn = 0; turn < 4; ++turn)
            callsOfOneRead();
        ASSERT_GT(observations.size(), from);
        for (qsizetype i = from; i < observations.size(); ++i)
            EXPECT_NE(observations.at(i).context.urlString, first) << round;
        before = window;
    }
}
