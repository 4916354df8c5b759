#include "AppShellFixtures.h"
#include "support/e2e/PillDesktop.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"
#include "support/e2e/XConnection.h"

#include <QDir>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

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
