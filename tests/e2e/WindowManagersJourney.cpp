// The real program's pill under the window managers people use (openbox, fluxbox, IceWM), with a
// compositor: presses beside the resting pill reach the window below it, and a window shown full
// screen neither hides the pill nor takes a cue's return unseen.
#include "AppShellFixtures.h"
#include "PinwellPills.h"
#include "WindowBelow.h"
#include "support/e2e/PrivateDesktop.h"

#include <QThread>
#include <QUrl>
#include <csignal>
#include <unistd.h>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

struct ManagerCase {
    const char* name;
    WindowManager manager;
    Compositor compositor;
};

void PrintTo(const ManagerCase& c, std::ostream* out)
{
    *out << c.name;
}

class WindowManagers : public ::testing::TestWithParam<ManagerCase> {};

constexpr QRgb applicationColour = qRgb(60, 140, 80);
const QPoint onTheIdlePill(960, 8);
const QPoint inTheComposer(960, 150);
// Where a peek's face shows: the only white at the top centre.
const QRect peekArea(960 - 140, 0, 280, 70);

QRgb pixelAt(PrivateDesktop& desktop, QPoint point)
{
    const QImage capture = desktop.capture(QRect(point, QSize(1, 1)));
    return capture.isNull() ? qRgb(255, 0, 255) : capture.pixel(0, 0);
}

bool showsInk(PrivateDesktop& desktop, QPoint point)
{
    const QRgb p = pixelAt(desktop, point);
    return qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) < 40;
}

bool showsApplication(PrivateDesktop& desktop, QPoint point)
{
    const QRgb p = pixelAt(desktop, point);
    return std::abs(qRed(p) - qRed(applicationColour)) < 8 &&
           std::abs(qGreen(p) - qGreen(applicationColour)) < 8 &&
           std::abs(qBlue(p) - qBlue(applicationColour)) < 8;
}

bool showsPeek(PrivateDesktop& desktop)
{
    return showsWhite(desktop.capture(peekArea));
}

// A person moves the pointer onto the pill, and on a little there while nothing opens.
bool pointAtThePill(PrivateDesktop& desktop)
{
    desktop.input().movePointer(QPoint(960, 400));
    int moves = 0;
    return waitUntil([&] {
        desktop.input().movePointer(onTheIdlePill + QPoint(moves++ % 2 == 0 ? -8 : 8, 4), 2);
        return showsInk(desktop, inTheComposer);
    });
}

bool leaveNote(PrivateDesktop& desktop, const QString& text)
{
    const QString url =
        QStringLiteral("pinwell://leave?text=") + QString::fromUtf8(QUrl::toPercentEncoding(text));
    return desktop.runPinwell({url}).end == ProcessEnd::exited(0) &&
           waitUntil([&] { return storedCueHolding(desktop.home(), text).has_value(); });
}

} // namespace

TEST_P(WindowManagers, thePillLetsPressesThroughAndFullScreenWindowsNeverHideItUnseen)
{
    const ManagerCase& c = GetParam();
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start({.windowManager = c.manager,
                               .compositor = c.compositor,
                               .trayHost = false,
                               .notifications = false,
                               .accessibility = false}));
    writeFinishedOnboarding(desktop.home());
    WindowBelow below(desktop.display());
    ServiceProcess* pinwell = &desktop.launchPinwell();
    ASSERT_TRUE(waitUntil([&] { return showsInk(desktop, onTheIdlePill); }, 15s))
        << pinwell->logTail();

    // Beside the pill, inside its window's click-through room (a browser's tabs and address bar
    // when maximised): the press reaches the window below.
    desktop.input().click(QPoint(700, 100));
    EXPECT_TRUE(waitUntil([&] { return below.presses() == QList<QPoint>{QPoint(700, 100)}; }))
        << "the pill's window took the press";

    // An application goes full screen: "Show over full-screen apps" is on, the pill stays above
    // it and opens over it.
    const quint32 editor =
        desktop.showApplicationWindow(qint32(getpid()), "mousepad", "Mousepad", "Notes");
    ASSERT_NE(editor, 0U);
    desktop.paintWindow(editor, applicationColour & 0xFFFFFF);
    ASSERT_TRUE(desktop.setFullScreen(editor, true));
    ASSERT_TRUE(waitUntil([&] { return showsApplication(desktop, QPoint(960, 600)); }));
    EXPECT_TRUE(waitUntil([&] { return showsInk(desktop, onTheIdlePill); }))
        << "the full-screen window hides the pill";
    EXPECT_TRUE(pointAtThePill(desktop)) << "pointing at the pill opened nothing";
    desktop.input().movePointer(QPoint(960, 700));
    EXPECT_TRUE(waitUntil([&] { return showsApplication(desktop, inTheComposer); }));

    // The setting off: the pill stays under the full-screen window, and a cue that comes back
    // there while the pill cannot be seen waits until it can.
    pinwell->sendSignal(SIGTERM);
    ASSERT_EQ(pinwell->waitForEnd(5s), ProcessEnd::exited(0)) << pinwell->logTail();
    pinwell::platform::UserDefaults::openFile(desktop.home().settingsFile())
        ->setBool("preferences.fullScreen", false);
    pinwell = &desktop.launchPinwell();
    ASSERT_TRUE(waitUntil([&] { return !pillsOf(desktop.x(), pinwell->pid()).isEmpty(); }, 15s))
        << pinwell->logTail();
    EXPECT_FALSE(waitUntil([&] { return showsInk(desktop, onTheIdlePill); }, 1s))
        << "the pill shows over the full-screen window";

    ASSERT_TRUE(leaveNote(desktop, QStringLiteral("Unseen at first")));
    const quint32 other =
        desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes");
    ASSERT_NE(other, 0U);
    QThread::msleep(2000); // a place counts as left after 1.5 s away
    ASSERT_TRUE(desktop.activateWindow(editor));
    ASSERT_TRUE(waitUntil([&] { return showsApplication(desktop, QPoint(960, 600)); }));
    QThread::msleep(2000); // the program tries a refused peek a few times, 0.2 s apart
    EXPECT_FALSE(showsInk(desktop, onTheIdlePill));
    EXPECT_FALSE(storedCueHolding(desktop.home(), "Unseen at first")->contains("returnedAt"))
        << "a cue whose peek no one saw counts as returned";

    // Out of full screen, the pill is seen again and the cue peeks.
    ASSERT_TRUE(desktop.setFullScreen(editor, false));
    EXPECT_TRUE(waitUntil([&] { return showsPeek(desktop); }, 5s)) << "the cue never peeked";
    EXPECT_TRUE(waitUntil([&] {
        const auto cue = storedCueHolding(desktop.home(), "Unseen at first");
        return cue && cue->contains("returnedAt");
    }));
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, WindowManagers,
    ::testing::Values(
        ManagerCase{"openboxWithXcompmgr", WindowManager::openbox, Compositor::xcompmgr},
        ManagerCase{"fluxboxWithXcompmgr", WindowManager::fluxbox, Compositor::xcompmgr},
        ManagerCase{"icewmWithPicom", WindowManager::icewm, Compositor::picom}),
    [](const auto& info) { return std::string(info.param.name); });
