// A start at login, as the autostart entry makes it: the program starts at the same moment as
// the window manager, before any panel has put up a system tray.
#include "AppShellFixtures.h"
#include "PinwellPills.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"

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

struct LoginStart {
    const char* home;
    bool finishedGettingStarted;
};

} // namespace

// What shows first needs no tray: getting started on a fresh home, the pill once getting started
// is done. The icon joins the tray when a panel puts one up, however late.
TEST(LoginStartJourney, whatShowsFirstNeedsNoTrayAndTheIconJoinsTheTrayWhenOneComes)
{
    for (const LoginStart start : {LoginStart{"fresh", false}, LoginStart{"used", true}}) {
        SCOPED_TRACE(start.home);
        PrivateDesktop desktop;
        ASSERT_TRUE(desktop.start({.windowManager = WindowManager::none, .trayHost = false}));
        if (start.finishedGettingStarted)
            writeFinishedOnboarding(desktop.home());
        desktop.launch(QStringLiteral("openbox"), QStringLiteral("openbox"),
                       {QStringLiteral("--sm-disable")});
        ServiceProcess& pinwell = desktop.launchPinwell();

        std::optional<QRect> shown;
        EXPECT_TRUE(waitUntil(
            [&] {
                if (start.finishedGettingStarted) {
                    const QList<QRect> pills = pillsOf(desktop.x(), pinwell.pid());
                    shown = pills.isEmpty() ? std::nullopt : std::optional(pills.first());
                } else {
                    shown = viewableWindowTitled(desktop.x(), pinwell.pid(),
                                                 QStringLiteral("Getting Started with Pinwell"));
                }
                return shown.has_value();
            },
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
