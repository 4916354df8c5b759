// The real program's pill under the window managers people use (none, openbox, fluxbox, IceWM,
// i3, xfwm4), with and without a compositor and at 2x: the resting pill is drawn at the top centre
// at its size, casts no shadow, lets presses beside it reach the window below and never takes the
// keyboard; a window shown full screen neither hides the pill nor takes a cue's return unseen; the
// composer a quick pass of the pointer opens closes once the pointer left, keys then reaching the
// window below.
#include "AppShellFixtures.h"
#include "PinwellPills.h"
#include "WindowBelow.h"
#include "support/e2e/PrivateDesktop.h"

#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>
#include <csignal>
#include <thread>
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

// The box around the black ink drawn in `area` of the screen: the resting pill (a window
// manager's title bars are dark, never black).
QRect inkBox(PrivateDesktop& desktop, const QRect& area)
{
    const QImage capture = desktop.capture(area);
    QRect box;
    for (int y = 0; y < capture.height(); ++y)
        for (int x = 0; x < capture.width(); ++x) {
            const QRgb p = capture.pixel(x, y);
            if (qRed(p) < 8 && qGreen(p) < 8 && qBlue(p) < 8)
                box |= QRect(area.x() + x, area.y() + y, 1, 1);
        }
    return box;
}

// The memory the process holds, in megabytes.
qint64 residentMegabytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    return -1;
}

struct Desktop {
    const char* name;
    WindowManager manager;
    Compositor compositor = Compositor::none;
    int scale = 1;
};

void PrintTo(const Desktop& d, std::ostream* out)
{
    *out << d.name;
}

// A desktop of a window manager and a compositor alone: no tray, notifications or accessibility
// bus.
DesktopOptions bareDesktop(WindowManager manager, Compositor compositor, int scale = 1)
{
    return {.windowManager = manager,
            .compositor = compositor,
            .trayHost = false,
            .notifications = false,
            .accessibility = false,
            .scale = scale};
}

class PillOnDesktops : public ::testing::TestWithParam<Desktop> {};

} // namespace

// A person's desktop with the pill resting on it: the pill is drawn at the top centre at its
// size (190 x 28, twice that at 2x), above the windows, with no shadow box around it; presses
// beside it reach the window below; its window never takes the keyboard (at start, after a note
// left with a link, on an empty workspace, when the window in front closes); a tiling manager
// tiles the windows of the screen as if it were not there; and it ends at once when asked.
TEST_P(PillOnDesktops, thePillRestsAtTheTopCentreAndLetsEverythingElseThrough)
{
    const Desktop& d = GetParam();
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start(bareDesktop(d.manager, d.compositor, d.scale)));
    writeFinishedOnboarding(desktop.home());
    WindowBelow below(desktop.display(), 1000);
    ServiceProcess& pinwell = desktop.launchPinwell();
    const int s = d.scale;
    const QRect top(0, 0, 1920, 120 * s);
    const QRect pill(960 - 95 * s, 0, 190 * s, 28 * s);
    const auto restsAtTheTopCentre = [&] {
        const QRect box = inkBox(desktop, top);
        return std::abs(box.left() - pill.left()) <= 2 &&
               std::abs(box.right() - pill.right()) <= 2 && box.top() == 0 &&
               std::abs(box.bottom() - pill.bottom()) <= 2;
    };
    ASSERT_TRUE(waitUntil(restsAtTheTopCentre, 15s))
        << "ink at " << inkBox(desktop, top).x() << "," << inkBox(desktop, top).y() << " "
        << inkBox(desktop, top).width() << "x" << inkBox(desktop, top).height() << "\n"
        << pinwell.logTail();
    keepScreenshot([&] { return desktop.capture(); }, QStringLiteral("pill-on-%1.png").arg(d.name));
    const QList<PillWindow> pills = pillWindowsOf(desktop.x(), pinwell.pid());
    ASSERT_EQ(pills.size(), 1);
    const xcb_window_t pillWindow = pills.first().window;
    EXPECT_EQ(pills.first().frame.size(), QSize(660 * s, 448 * s));

    // The window's room around the pill shows what is below it, down to its bottom row: never a
    // shadow or a frame's line.
    const QRect frame = pills.first().frame;
    const QImage room = desktop.capture(frame);
    int drawn = 0;
    for (int y = 0; y < room.height(); ++y)
        for (int x = 0; x < room.width(); ++x)
            drawn += !pill.adjusted(-3, 0, 3, 3).contains(frame.topLeft() + QPoint(x, y)) &&
                     room.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(drawn, 0) << "pixels drawn in the pill's window around the pill";

    // Beside the pill and below it, in its window's room (the pill takes presses 44 points to
    // each side of it, its hit padding): the presses reach the window below.
    const QList<QPoint> beside = {QPoint(300, 10),
                                  QPoint(960 - 139 * s - 12, 6 * s),
                                  QPoint(960 + 139 * s + 12, 6 * s),
                                  QPoint(960, 28 * s + 12),
                                  QPoint(700, 100),
                                  QPoint(1250, 380)};
    for (const QPoint p : beside) {
        desktop.input().warpPointer(p);
        desktop.input().click(p);
    }
    EXPECT_TRUE(waitUntil([&] { return below.presses() == beside; }))
        << below.presses().size() << " of " << beside.size() << " presses reached the window below";

    // The window manager may never give the resting pill the keyboard.
    const auto pillHasKeyboard = [&] { return desktop.x().holdsKeyboard(pillWindow); };
    EXPECT_FALSE(desktop.x().acceptsFocus(pillWindow)) << "the pill's window accepts the keyboard";
    if (d.manager == WindowManager::i3) {
        // i3 gives the keyboard to whatever window the pointer crosses, whatever its hints: the
        // pill gives it back, and leaves i3.
        desktop.input().warpPointer(QPoint(960 - 200 * s, 10));
        desktop.input().movePointer(QPoint(960 + 200 * s, 10), 16);
        desktop.input().warpPointer(QPoint(960, 600));
        ASSERT_TRUE(waitUntil(
            [&] { return pillHasKeyboard() || desktop.x().isOverrideRedirect(pillWindow); }));
        EXPECT_TRUE(waitUntil([&] { return !pillHasKeyboard(); })) << "the pill kept the keyboard";
    }
    EXPECT_FALSE(waitUntil(pillHasKeyboard, 1500ms))
        << "the only window on the screen took the keyboard";

    // An application comes to the front, over the whole screen: a tiling manager gives it the
    // whole screen, and the pill stays above it.
    const quint32 editor =
        desktop.showApplicationWindow(qint32(getpid()), "mousepad", "Mousepad", "Notes");
    ASSERT_NE(editor, 0U);
    desktop.paintWindow(editor, applicationColour & 0xFFFFFF);
    desktop.placeWindow(editor, QRect(0, 0, 1920, 1080));
    ASSERT_TRUE(waitUntil([&] { return showsApplication(desktop, QPoint(960, 600)); }));
    if (d.manager == WindowManager::i3) {
        const auto tiled = desktop.x().rootGeometry(editor);
        ASSERT_TRUE(tiled);
        EXPECT_LE(tiled->top(), 40) << "the pill takes room from tiled windows";
        EXPECT_GE(tiled->bottom(), 1070);
    }
    EXPECT_TRUE(waitUntil(restsAtTheTopCentre)) << "the window in front hides the pill";
    keepScreenshot([&] { return desktop.capture(); },
                   QStringLiteral("pill-over-a-window-on-%1.png").arg(d.name));
    desktop.giveKeyboard(editor);
    ASSERT_TRUE(waitUntil([&] { return desktop.x().holdsKeyboard(editor); }));

    // A note left through a link passes through the composer, which has the keyboard while it is
    // open: the keyboard then goes back to the window in front. A window manager may answer the
    // composer's request for the keyboard only after that: the pill gives it back again.
    ASSERT_TRUE(leaveNote(desktop, QStringLiteral("Left from a link")));
    const auto inFront = [&] { return desktop.x().holdsKeyboard(editor); };
    EXPECT_TRUE(waitUntil(inFront)) << "the keyboard never went back to the window in front";
    if (waitUntil([&] { return !inFront(); }, 1s)) {
        EXPECT_TRUE(waitUntil(inFront)) << "the keyboard left the window in front for good";
    }

    // An empty workspace, and back; then the window in front closes.
    if (d.manager != WindowManager::none && d.manager != WindowManager::i3) {
        ASSERT_TRUE(desktop.switchWorkspace(1));
        EXPECT_FALSE(waitUntil([&] { return desktop.x().holdsKeyboard(pillWindow); }, 1s))
            << "the pill took the keyboard on an empty workspace";
        ASSERT_TRUE(desktop.switchWorkspace(0));
    }
    desktop.closeWindow(editor);
    EXPECT_FALSE(waitUntil([&] { return desktop.x().holdsKeyboard(pillWindow); }, 1500ms))
        << "the pill took the keyboard when the window in front closed";

    EXPECT_LT(residentMegabytes(pinwell.pid()), 400);
    pinwell.sendSignal(SIGTERM);
    EXPECT_EQ(pinwell.waitForEnd(5s), ProcessEnd::exited(0)) << pinwell.logTail();
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, PillOnDesktops,
    ::testing::Values(
        Desktop{"noWindowManager", WindowManager::none}, Desktop{"openbox", WindowManager::openbox},
        Desktop{"openboxWithXcompmgrShadows", WindowManager::openbox, Compositor::xcompmgrShadows},
        Desktop{"openboxWithPicom", WindowManager::openbox, Compositor::picom},
        Desktop{"fluxbox", WindowManager::fluxbox},
        Desktop{"fluxboxWithXcompmgr", WindowManager::fluxbox, Compositor::xcompmgr},
        Desktop{"fluxboxAt2x", WindowManager::fluxbox, Compositor::none, 2},
        Desktop{"icewm", WindowManager::icewm},
        Desktop{"icewmWithPicom", WindowManager::icewm, Compositor::picom},
        Desktop{"i3", WindowManager::i3}, Desktop{"i3At2x", WindowManager::i3, Compositor::none, 2},
        Desktop{"xfwm4WithItsCompositor", WindowManager::xfwm4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(WindowManagers, thePillLetsPressesThroughAndFullScreenWindowsNeverHideItUnseen)
{
    const ManagerCase& c = GetParam();
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start(bareDesktop(c.manager, c.compositor)));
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
    std::this_thread::sleep_for(patient(2s)); // a place counts as left after 1.5 s away
    ASSERT_TRUE(desktop.activateWindow(editor));
    // A tiling manager ends full screen when another window comes in front.
    ASSERT_TRUE(desktop.setFullScreen(editor, true));
    ASSERT_TRUE(waitUntil([&] { return showsApplication(desktop, QPoint(960, 600)); }));
    std::this_thread::sleep_for(patient(2s)); // the program tries a refused peek a few times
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
        ManagerCase{"icewmWithPicom", WindowManager::icewm, Compositor::picom},
        ManagerCase{"i3", WindowManager::i3, Compositor::none},
        ManagerCase{"xfwm4WithItsCompositor", WindowManager::xfwm4, Compositor::none}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// The keys that reach one window, seen from a connection of the test's own (any number of
// clients may ask for a window's key presses).
class KeysReaching {
public:
    KeysReaching(const QString& display, xcb_window_t window)
        : m_connection(xcb_connect(display.toLocal8Bit().constData(), nullptr))
    {
        const uint32_t mask = XCB_EVENT_MASK_KEY_PRESS;
        xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
        std::free(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    ~KeysReaching() { xcb_disconnect(m_connection); }
    KeysReaching(const KeysReaching&) = delete;
    KeysReaching& operator=(const KeysReaching&) = delete;

    int count()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & ~0x80) == XCB_KEY_PRESS)
                ++m_count;
            std::free(event);
        }
        return m_count;
    }

private:
    xcb_connection_t* m_connection;
    int m_count = 0;
};

class PassOverThePill : public ::testing::TestWithParam<ManagerCase> {};

} // namespace

// A person types in an application while their pointer passes quickly over the resting pill on
// its way elsewhere, moved the way xdotool and remote desktops move it (warped, step by step):
// the composer the pass opens closes once the pointer has left, and what they type next reaches
// their application. i3 gives the keyboard to the pill's window as the pointer crosses it, and
// the pill leaves i3 for it: its window is off the screen while the pointer goes.
TEST_P(PassOverThePill, theComposerItOpensClosesOnceThePointerLeftAndKeysReachTheWindowBelow)
{
    const ManagerCase& c = GetParam();
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start(bareDesktop(c.manager, c.compositor)));
    writeFinishedOnboarding(desktop.home());
    WindowBelow below(desktop.display());
    ServiceProcess& pinwell = desktop.launchPinwell();
    ASSERT_TRUE(waitUntil([&] { return showsInk(desktop, onTheIdlePill); }, 15s))
        << pinwell.logTail();
    const QList<PillWindow> pills = pillWindowsOf(desktop.x(), pinwell.pid());
    ASSERT_EQ(pills.size(), 1);
    const xcb_window_t pillWindow = pills.first().window;

    const quint32 terminal =
        desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes");
    ASSERT_NE(terminal, 0U);
    desktop.paintWindow(terminal, applicationColour & 0xFFFFFF);
    desktop.placeWindow(terminal, QRect(0, 0, 1920, 1080));
    ASSERT_TRUE(waitUntil([&] { return showsApplication(desktop, QPoint(960, 600)); }));
    desktop.giveKeyboard(terminal);
    ASSERT_TRUE(waitUntil([&] { return desktop.x().holdsKeyboard(terminal); }));
    KeysReaching keys(desktop.display(), terminal);

    // Along the top of the screen across the pill in about a quarter of a second, then down.
    desktop.input().warpPointer(QPoint(960, 600));
    for (int x = 960 - 200; x <= 960 + 200; x += 25) {
        desktop.input().warpPointer(QPoint(x, 10));
        QThread::msleep(15);
    }
    desktop.input().warpPointer(QPoint(960, 600));

    // The pill back at rest, alone at the top centre: the composer has closed (a window the
    // window manager has let go shows nothing, closed or not).
    const QRect top(0, 0, 1920, 300);
    const QRect pill(960 - 95, 0, 190, 28);
    const auto rests = [&] {
        const QRect box = inkBox(desktop, top);
        return std::abs(box.left() - pill.left()) <= 2 &&
               std::abs(box.right() - pill.right()) <= 2 && box.top() == 0 &&
               std::abs(box.bottom() - pill.bottom()) <= 2;
    };
    // The pass opens the composer, which takes the keyboard; on a busy machine it may open only
    // well after the pointer has left, and not at all when the program takes in the whole pass
    // at once (the pointer then never stayed on the pill long enough).
    waitUntil([&] { return desktop.x().holdsKeyboard(pillWindow) || !rests(); });
    EXPECT_TRUE(waitUntil([&] { return rests() && !desktop.x().holdsKeyboard(pillWindow); }))
        << "the composer stayed open after the pointer left";
    keepScreenshot([&] { return desktop.capture(); },
                   QStringLiteral("pass-over-the-pill-on-%1.png").arg(c.name));
    ASSERT_TRUE(desktop.input().type(QStringLiteral("ls")));
    EXPECT_TRUE(waitUntil([&] { return keys.count() == 2; }, 3s))
        << keys.count() << " of 2 keys reached the window below";
    EXPECT_FALSE(desktop.x().holdsKeyboard(pillWindow)) << "the pill kept the keyboard";
    EXPECT_TRUE(rests()) << "the composer opened again";
    keepScreenshot([&] { return desktop.capture(); },
                   QStringLiteral("typed-after-a-pass-over-the-pill-on-%1.png").arg(c.name));

    pinwell.sendSignal(SIGTERM);
    EXPECT_EQ(pinwell.waitForEnd(5s), ProcessEnd::exited(0)) << pinwell.logTail();
}

INSTANTIATE_TEST_SUITE_P(Desktops, PassOverThePill,
                         ::testing::Values(ManagerCase{"i3", WindowManager::i3, Compositor::none},
                                           ManagerCase{"openbox", WindowManager::openbox,
                                                       Compositor::none}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Fluxbox on two monitors side by side (DUMMY0 on the left, DUMMY1 on the right), the program
// showing a pill on each, and the checks of where the pills are.
struct FluxboxOnTwoMonitors {
    FluxboxOnTwoMonitors()
    {
        started = desktop.start({.monitors = 2,
                                 .windowManager = WindowManager::fluxbox,
                                 .trayHost = false,
                                 .notifications = false,
                                 .accessibility = false});
        if (!started)
            return;
        writeFinishedOnboarding(desktop.home());
        pinwell::platform::UserDefaults::openFile(desktop.home().settingsFile())
            ->setString("preferences.notchDisplayMode", "all");
        paintDesktop(desktop.x());
        pinwell = &desktop.launchPinwell();
    }

    bool xrandr(const QStringList& arguments)
    {
        ServiceProcess& run = desktop.launch("xrandr", "xrandr", arguments);
        return run.waitForEnd(10s) == ProcessEnd::exited(0);
    }
    // The monitors as RandR has them now, left to right.
    QList<QRect> monitorsNow()
    {
        ServiceProcess& run = desktop.launch("xrandr", "xrandr", {"--listmonitors"});
        run.waitForEnd(10s);
        static const QRegularExpression geometry(
            QStringLiteral("(\\d+)/\\d+x(\\d+)/\\d+\\+(-?\\d+)\\+(-?\\d+)"));
        QList<QRect> monitors;
        for (auto match = geometry.globalMatch(run.logTail(40)); match.hasNext();) {
            const auto m = match.next();
            monitors << QRect(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(1).toInt(),
                              m.captured(2).toInt());
        }
        std::sort(monitors.begin(), monitors.end(),
                  [](const QRect& a, const QRect& b) { return a.x() < b.x(); });
        return monitors;
    }
    // Whether each of `monitors` shows a pill of the program at its top centre.
    bool centredOn(const QList<QRect>& monitors)
    {
        if (pillWindowsOf(desktop.x(), pinwell->pid(), monitors).size() != monitors.size())
            return false;
        for (const QRect& monitor : monitors)
            if (!showsInk(desktop, QPoint(monitor.center().x(), 8)))
                return false;
        return true;
    }
    // Where the program's windows are, for failure messages.
    QString where()
    {
        QString at;
        for (const QRect& w : windowsOf(desktop.x(), pinwell->pid()))
            at +=
                QStringLiteral(" %1x%2+%3+%4").arg(w.width()).arg(w.height()).arg(w.x()).arg(w.y());
        return at;
    }

    PrivateDesktop desktop;
    ServiceProcess* pinwell = nullptr;
    bool started = false;
};

const QStringList swapTheMonitors = {"--output", "DUMMY1", "--pos", "0x0",
                                     "--output", "DUMMY0", "--pos", "1920x0"};

} // namespace

// Fluxbox on two monitors, in mode "all": through every arrangement of the monitors (side by
// side either way, one off and back on at either side, the primary changed, one made smaller)
// and after the program starts again, each monitor's pill sits at its top centre. Fluxbox no
// longer frames translucent windows once the monitors changed, and leaves them at its corner.
TEST(PillOnMonitors, fluxboxKeepsEachPillAtItsMonitorsTopCentreThroughEveryArrangement)
{
    FluxboxOnTwoMonitors f;
    ASSERT_TRUE(f.started);
    ASSERT_EQ(f.monitorsNow().size(), 2);
    ASSERT_TRUE(waitUntil([&] { return f.centredOn(f.monitorsNow()); }, 15s))
        << f.where() << "\n"
        << f.pinwell->logTail();

    struct Arrangement {
        const char* name;
        QStringList xrandr;
        int monitors;
    };
    const QList<Arrangement> arrangements = {
        {"swapped", swapTheMonitors, 2},
        {"second off", {"--output", "DUMMY1", "--off"}, 1},
        {"second back on the left",
         {"--output", "DUMMY1", "--mode", "1920x1080", "--pos", "0x0", "--output", "DUMMY0",
          "--pos", "1920x0"},
         2},
        {"side by side again",
         {"--output", "DUMMY0", "--pos", "0x0", "--output", "DUMMY1", "--pos", "1920x0"},
         2},
        {"primary changed", {"--output", "DUMMY1", "--primary"}, 2},
        {"second made smaller", {"--output", "DUMMY1", "--mode", "1280x720"}, 2},
    };
    QList<QRect> monitors;
    for (const Arrangement& arrangement : arrangements) {
        SCOPED_TRACE(arrangement.name);
        ASSERT_TRUE(f.xrandr(arrangement.xrandr));
        monitors = f.monitorsNow();
        ASSERT_EQ(monitors.size(), arrangement.monitors);
        EXPECT_TRUE(waitUntil([&] { return f.centredOn(monitors); })) << f.where();
    }
    f.pinwell->sendSignal(SIGTERM);
    ASSERT_EQ(f.pinwell->waitForEnd(5s), ProcessEnd::exited(0)) << f.pinwell->logTail();
    f.pinwell = &f.desktop.launchPinwell();
    EXPECT_TRUE(waitUntil([&] { return f.centredOn(monitors); }, 15s))
        << "after a restart:" << f.where();
}

// On a busy machine the X server is slow to answer. Fluxbox leaves the pill of a monitor that
// moved at its corner, and the program asks the server where the pill is, and then lets fluxbox
// go of it, while the server answers no one (another client holds it for most of three seconds):
// once it answers again, the pill goes to its monitor's top centre all the same, and shows.
TEST(PillOnMonitors, aPillLeftAtTheCornerWhileTheServerWasBusyGoesToItsMonitorsTopCentre)
{
    FluxboxOnTwoMonitors f;
    ASSERT_TRUE(f.started);
    ASSERT_TRUE(waitUntil([&] { return f.centredOn(f.monitorsNow()); }, 15s))
        << f.where() << "\n"
        << f.pinwell->logTail();

    ASSERT_TRUE(f.xrandr(swapTheMonitors));
    const QList<QRect> monitors = f.monitorsNow();
    ASSERT_EQ(monitors.size(), 2);
    ASSERT_TRUE(waitUntil([&] {
        const QList<QRect> windows = windowsOf(f.desktop.x(), f.pinwell->pid());
        return std::any_of(windows.begin(), windows.end(), [](const QRect& w) {
            return w.topLeft() == QPoint(0, 0) && w.width() > 100;
        });
    })) << "fluxbox left no pill at its corner:"
        << f.where();
    // Held for most of three seconds, let go only for moments between.
    xcb_connection_t* connection = f.desktop.x().get();
    for (int held = 0; held < 4; ++held) {
        xcb_grab_server(connection);
        xcb_flush(connection);
        QThread::msleep(700);
        xcb_ungrab_server(connection);
        xcb_flush(connection);
        QThread::msleep(20);
    }

    EXPECT_TRUE(waitUntil([&] { return f.centredOn(monitors); })) << f.where();
    keepScreenshot([&] { return f.desktop.capture(); },
                   QStringLiteral("fluxbox-pills-after-a-busy-server.png"));
}

namespace {

// Whether the compositor draws shadows yet: owning its selection says it runs, not that it draws,
// and a check for shadows means nothing before it does. A small solid window over the white
// window below shows its shadow once the compositor draws; it is gone again before the test goes
// on.
bool shadowsAreDrawn(PrivateDesktop& desktop)
{
    xcb_connection_t* connection =
        xcb_connect(desktop.display().toLocal8Bit().constData(), nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t probe = xcb_generate_id(connection);
    const QRect square(200, 100, 60, 60);
    const uint32_t values[] = {screen->black_pixel, 1};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, screen->root, int16_t(square.x()),
                      int16_t(square.y()), uint16_t(square.width()), uint16_t(square.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(connection, probe);
    xcb_flush(connection);
    const QRect around = square.adjusted(-40, -40, 40, 40);
    const auto greyAround = [&] {
        const QImage capture = desktop.capture(around);
        for (int y = 0; y < capture.height(); ++y)
            for (int x = 0; x < capture.width(); ++x) {
                const QRgb pixel = capture.pixel(x, y);
                if (!square.contains(around.topLeft() + QPoint(x, y)) &&
                    pixel != qRgb(255, 255, 255) && pixel != qRgb(0, 0, 0))
                    return true;
            }
        return false;
    };
    const bool drawn = waitUntil(greyAround, 15s);
    xcb_destroy_window(connection, probe);
    xcb_flush(connection);
    const bool cleared = waitUntil([&] { return !greyAround(); }, 5s);
    xcb_disconnect(connection);
    return drawn && cleared;
}

} // namespace

// Openbox with xcompmgr casting shadows, as people run it: however the program's start meets the
// compositor, the pill's window leaves no shadow box; the room around the pill shows the window
// below, untouched, on every start.
TEST(PillStarts, castsNoShadowBoxOnAnyStartUnderACompositorWithShadows)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start(bareDesktop(WindowManager::openbox, Compositor::xcompmgrShadows)));
    writeFinishedOnboarding(desktop.home());
    WindowBelow below(desktop.display());
    ASSERT_TRUE(shadowsAreDrawn(desktop)) << "the compositor draws no shadow";
    const QRect pill(960 - 95, 0, 190, 28);
    // The pill's window and a shadow's reach around it, on the white window below.
    const QRect room(960 - 330 - 40, 0, 660 + 80, 400);
    // The pixels of the room that are neither the window below nor the pill.
    const auto shaded = [&] {
        const QImage capture = desktop.capture(room);
        int count = 0;
        for (int y = 0; y < capture.height(); ++y)
            for (int x = 0; x < capture.width(); ++x)
                if (!pill.adjusted(-3, 0, 3, 3).contains(room.topLeft() + QPoint(x, y)) &&
                    capture.pixel(x, y) != qRgb(255, 255, 255))
                    ++count;
        return count;
    };
    for (int start = 1; start <= 7; ++start) {
        SCOPED_TRACE(start);
        ServiceProcess& pinwell = desktop.launchPinwell();
        ASSERT_TRUE(waitUntil(
            [&] {
                const QRect box = inkBox(desktop, room);
                return !box.isEmpty() && std::abs(box.left() - pill.left()) <= 2 &&
                       std::abs(box.right() - pill.right()) <= 2 &&
                       std::abs(box.bottom() - pill.bottom()) <= 2;
            },
            15s))
            << pinwell.logTail();
        // xcompmgr may draw the shadow it made for the frame before it saw the frame shown until
        // the window's resize after the map reaches it: for a frame or two, longer on a busy
        // machine. No shadow stays.
        EXPECT_TRUE(waitUntil([&] { return shaded() == 0; }, 1s))
            << shaded() << " pixels shaded around the pill";
        // The compositor gets a moment to draw a shadow it was going to draw.
        EXPECT_FALSE(waitUntil([&] { return shaded() > 0; }, 1500ms))
            << shaded() << " pixels shaded around the pill";
        if (start == 1)
            keepScreenshot([&] { return desktop.capture(); },
                           QStringLiteral("pill-with-xcompmgr-shadows.png"));
        pinwell.sendSignal(SIGTERM);
        ASSERT_EQ(pinwell.waitForEnd(5s), ProcessEnd::exited(0)) << pinwell.logTail();
    }
}
