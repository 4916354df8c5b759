// A start at login, as the autostart entry makes it: the program starts at the same moment as
// the window manager, before any panel has put up a system tray.
#include "AppShellFixtures.h"
#include "PinwellPills.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

// Only a bound for what never shows: started together, the window manager, the program and a
// panel may each take tens of seconds on a machine loaded far beyond its cores.
constexpr std::chrono::milliseconds startBound = std::chrono::seconds(60);

// The viewable top-level window of process `pid` titled `title`, managed or not.
std::optional<QRect> viewableWindowTitled(const XConnection& x, qint64 pid, const QString& title)
{
    for (const PillWindow& w : windowsOfProcess(x, pid))
        if (x.title(w.window) == title)
            return w.frame;
    return std::nullopt;
}

// A window manager in its first moments, as openbox may be when the program starts beside it: it
// has taken the root window's requests and drops the map requests it gets until it has finished
// starting; then it announces itself on the root window, as managers do, and maps each window it
// is asked to map. It neither frames nor places windows; it moves and sizes them as asked.
class StartingWindowManager {
public:
    explicit StartingWindowManager(const QString& display)
        : m_connection(xcb_connect(display.toLocal8Bit().constData(), nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask =
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_generic_error_t* error = xcb_request_check(
            m_connection,
            xcb_change_window_attributes_checked(m_connection, m_root, XCB_CW_EVENT_MASK, &mask));
        m_redirects = error == nullptr;
        std::free(error);
    }
    ~StartingWindowManager() { xcb_disconnect(m_connection); }

    bool redirects() const { return m_redirects; }
    const QList<xcb_window_t>& dropped() const { return m_dropped; }

    // Handles the requests that came in since.
    void handleRequests()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            handle(*event);
            std::free(event);
        }
        xcb_flush(m_connection);
    }

    void finishStarting()
    {
        m_started = true;
        const xcb_window_t check = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, check, m_root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        for (const xcb_window_t on : {m_root, check})
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, on,
                                atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 32, 1, &check);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const uint32_t area[] = {0, 0, screen->width_in_pixels, screen->height_in_pixels};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, atom("_NET_WORKAREA"),
                            XCB_ATOM_CARDINAL, 32, 4, area);
        xcb_flush(m_connection);
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    void handle(const xcb_generic_event_t& event)
    {
        switch (event.response_type & 0x7f) {
        case XCB_MAP_REQUEST: {
            const auto& request = reinterpret_cast<const xcb_map_request_event_t&>(event);
            if (m_started)
                xcb_map_window(m_connection, request.window);
            else
                m_dropped.append(request.window);
            break;
        }
        case XCB_CONFIGURE_REQUEST: {
            const auto& request = reinterpret_cast<const xcb_configure_request_event_t&>(event);
            const std::pair<uint16_t, int32_t> fields[] = {
                {XCB_CONFIG_WINDOW_X, request.x},
                {XCB_CONFIG_WINDOW_Y, request.y},
                {XCB_CONFIG_WINDOW_WIDTH, request.width},
                {XCB_CONFIG_WINDOW_HEIGHT, request.height},
                {XCB_CONFIG_WINDOW_BORDER_WIDTH, request.border_width},
                {XCB_CONFIG_WINDOW_SIBLING, int32_t(request.sibling)},
                {XCB_CONFIG_WINDOW_STACK_MODE, request.stack_mode}};
            QList<uint32_t> values;
            for (const auto& [field, value] : fields)
                if (request.value_mask & field)
                    values.append(uint32_t(value));
            xcb_configure_window(m_connection, request.window, request.value_mask,
                                 values.constData());
            break;
        }
        default:
            break;
        }
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    bool m_redirects = false;
    bool m_started = false;
    QList<xcb_window_t> m_dropped;
};

struct LoginStart {
    const char* home;
    bool finishedGettingStarted;
};
const LoginStart loginStarts[] = {{"fresh", false}, {"used", true}};

// A desktop as a login begins: no window manager and no tray yet, and a fresh or a used home.
::testing::AssertionResult startLogin(PrivateDesktop& desktop, const LoginStart& start)
{
    ::testing::AssertionResult started =
        desktop.start({.windowManager = WindowManager::none, .trayHost = false});
    if (started && start.finishedGettingStarted)
        writeFinishedOnboarding(desktop.home());
    return started;
}

// Where what the program shows first is mapped, once it is: getting started on a fresh home, the
// pill on a used one.
std::optional<QRect> shownFirst(PrivateDesktop& desktop, qint64 pid, const LoginStart& start)
{
    if (start.finishedGettingStarted) {
        const QList<QRect> pills = pillsOf(desktop.x(), pid);
        return pills.isEmpty() ? std::nullopt : std::optional(pills.first());
    }
    return viewableWindowTitled(desktop.x(), pid, QStringLiteral("Getting Started with Pinwell"));
}

} // namespace

// What shows first needs no tray: getting started on a fresh home, the pill once getting started
// is done. The icon joins the tray when a panel puts one up, however late.
TEST(LoginStartJourney, whatShowsFirstNeedsNoTrayAndTheIconJoinsTheTrayWhenOneComes)
{
    for (const LoginStart& start : loginStarts) {
        SCOPED_TRACE(start.home);
        PrivateDesktop desktop;
        ASSERT_TRUE(startLogin(desktop, start));
        desktop.launch(QStringLiteral("openbox"), QStringLiteral("openbox"),
                       {QStringLiteral("--sm-disable")});
        ServiceProcess& pinwell = desktop.launchPinwell();

        std::optional<QRect> shown;
        EXPECT_TRUE(waitUntil(
            [&] { return (shown = shownFirst(desktop, pinwell.pid(), start)).has_value(); },
            startBound))
            << "nothing mapped without a tray\n"
            << pinwell.logTail();
        // A light desktop, so that the black pill stands out.
        paintDesktop(desktop.x());
        if (shown) {
            EXPECT_TRUE(waitUntil([&] { return showsDetail(desktop.capture(), *shown); }))
                << "what is mapped shows one flat colour";
        }
        EXPECT_FALSE(desktop.trayIcon(pinwell.pid()));

        desktop.launch(QStringLiteral("trayer"), QStringLiteral("trayer"),
                       {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                        QStringLiteral("right"), QStringLiteral("--widthtype"),
                        QStringLiteral("request"), QStringLiteral("--height"),
                        QStringLiteral("24")});
        const auto icon =
            waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); }, startBound);
        ASSERT_TRUE(icon) << "the icon never joined the tray that came later\n"
                          << pinwell.logTail();
        EXPECT_TRUE(waitUntil([&] { return showsDetail(desktop.capture(), *icon); }))
            << "the icon's place in the tray shows one flat colour";
    }
}

// A window manager still starting as the program maps its first window drops the request: once
// the manager has announced itself, the program asks again, and the window shows.
TEST(LoginStartJourney, whatTheStartingWindowManagerDroppedIsMappedOnceItHasStarted)
{
    for (const LoginStart& start : loginStarts) {
        SCOPED_TRACE(start.home);
        PrivateDesktop desktop;
        ASSERT_TRUE(startLogin(desktop, start));
        StartingWindowManager manager(desktop.display());
        ASSERT_TRUE(manager.redirects()) << "another window manager runs";
        ServiceProcess& pinwell = desktop.launchPinwell();
        const auto shown = [&] {
            manager.handleRequests();
            return shownFirst(desktop, pinwell.pid(), start);
        };
        ASSERT_TRUE(waitUntil(
            [&] {
                shown();
                return !manager.dropped().isEmpty();
            },
            startBound))
            << "the program mapped nothing\n"
            << pinwell.logTail();

        manager.finishStarting();
        const auto window = waitFor<QRect>(shown);
        ASSERT_TRUE(window) << "the dropped window was never mapped again\n" << pinwell.logTail();
        paintDesktop(desktop.x());
        EXPECT_TRUE(waitUntil([&] {
            manager.handleRequests();
            return showsDetail(desktop.capture(), *window);
        })) << "what is mapped shows one flat colour";
    }
}
