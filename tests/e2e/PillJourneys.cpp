#include "AppShellFixtures.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"
#include "support/e2e/XConnection.h"

#include <QDir>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

// The viewable windows of process `pid`, searched two levels deep (a window manager puts
// managed windows into frames of its own).
QList<QRect> windowsOf(const XConnection& x, qint64 pid)
{
    QList<QRect> found;
    std::function<void(xcb_window_t, int)> visit = [&](xcb_window_t window, int depth) {
        for (xcb_window_t child : x.children(window)) {
            if (x.cardinal(child, "_NET_WM_PID") == quint32(pid) && x.isViewable(child)) {
                if (auto geometry = x.rootGeometry(child))
                    found << *geometry;
            } else if (depth < 2) {
                visit(child, depth + 1);
            }
        }
    };
    visit(x.root(), 0);
    return found;
}

// The windows of `pid` that touch the top edge of the screen, centred on it.
QList<QRect> pillsOf(const XConnection& x, qint64 pid)
{
    QList<QRect> pills;
    for (const QRect& r : windowsOf(x, pid))
        if (r.top() == 0 && std::abs(r.center().x() - x.screenSize().width() / 2) <= 2)
            pills << r;
    return pills;
}

// A light desktop background, so that the black pill stands out in captures.
void paintDesktop(const XConnection& x)
{
    const quint32 grey = 0x8a9bb0;
    xcb_change_window_attributes(x.get(), x.root(), XCB_CW_BACK_PIXEL, &grey);
    xcb_clear_area(x.get(), 0, x.root(), 0, 0, 0, 0);
    x.sync();
}

void keepScreenshot(const QImage& capture, const QString& name)
{
    const QString folder = QStringLiteral(PINWELL_SOURCE_DIR "/docs");
    QDir().mkpath(folder);
    capture.save(folder + u'/' + name);
}

} // namespace

// A person who finished getting started sees one resting pill at the top centre of the screen.
TEST(PillJourney, oneRestingPillSitsAtTheTopCentreOfThePrimaryMonitor)
{
    PrivateDesktop desktop;
    ASSERT_TRUE(desktop.start({.compositor = Compositor::xcompmgr}));
    writeFinishedOnboarding(desktop.home());
    paintDesktop(desktop.x());
    ServiceProcess& pinwell = desktop.launchPinwell();

    QList<QRect> pills;
    ASSERT_TRUE(
        waitUntil([&] { return !(pills = pillsOf(desktop.x(), pinwell.pid())).isEmpty(); }, 15s))
        << pinwell.logTail();
    EXPECT_EQ(pills.size(), 1);
    const QRect pill = pills.first();
    QImage capture;
    EXPECT_TRUE(waitUntil([&] { return showsDetail(capture = desktop.capture(), pill); }, 5s))
        << "nothing drawn where the pill is";
    keepScreenshot(capture.copy(QRect(pill.center().x() - 300, 0, 600, 120)), "pill-resting.png");
}
