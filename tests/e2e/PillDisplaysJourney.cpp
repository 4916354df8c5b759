// The pills on two monitors (Xorg with two RandR outputs): one per monitor in mode "all", one on
// the primary monitor in mode "main", and the primary's pill stays the same window when the other
// monitor goes or when the person switches from all displays to the main one in the settings;
// a place belongs to the display under the pointer.
#include "AppShellFixtures.h"
#include "NotchSettingsPage.h"
#include "PinwellPills.h"
#include "support/e2e/PillDesktop.h"
#include "support/e2e/PrivateDesktop.h"

#include <QUrl>
#include <thread>

#include <unistd.h>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

const QList<QRect> monitors{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)};

struct TwoMonitors {
    // `settings`: with the tray and accessibility, so that the settings window can be used.
    explicit TwoMonitors(const QString& mode, bool settings = false)
    {
        DesktopOptions options;
        options.monitors = 2;
        options.trayHost = settings;
        options.notifications = false;
        options.accessibility = settings;
        started = desktop.start(options);
        if (!started)
            return;
        writeFinishedOnboarding(desktop.home());
        pinwell::platform::UserDefaults::openFile(desktop.home().settingsFile())
            ->setString("preferences.notchDisplayMode", mode);
        pinwell = &desktop.launchPinwell();
    }

    // The program's pill windows at the top centre of a monitor, left to right.
    QList<PillWindow> pills() { return pillWindowsOf(desktop.x(), pinwell->pid(), monitors); }

    PrivateDesktop desktop;
    ServiceProcess* pinwell = nullptr;
    bool started = false;
};

} // namespace

TEST(PillDisplaysJourney, modeAllPutsAPillOnEachMonitorAndThePrimaryKeepsItsWindow)
{
    TwoMonitors s(QStringLiteral("all"));
    ASSERT_TRUE(s.started);
    QList<PillWindow> pills;
    ASSERT_TRUE(waitUntil([&] { return (pills = s.pills()).size() == 2; }, 15s))
        << s.pinwell->logTail();
    EXPECT_TRUE(monitors[0].contains(pills[0].frame.center()));
    EXPECT_TRUE(monitors[1].contains(pills[1].frame.center()));

    ServiceProcess& xrandr = s.desktop.launch("xrandr", "xrandr", {"--output", "DUMMY1", "--off"});
    ASSERT_EQ(xrandr.waitForEnd(10s), ProcessEnd::exited(0));
    ASSERT_TRUE(waitUntil([&] { return s.pills().size() == 1; })) << "the second pill stayed";
    EXPECT_EQ(s.pills().first().window, pills[0].window) << "the primary's pill was made anew";
    EXPECT_TRUE(s.pinwell->isRunning());
}

TEST(PillDisplaysJourney, modeMainKeepsOnePillOnThePrimaryMonitor)
{
    TwoMonitors s(QStringLiteral("main"));
    ASSERT_TRUE(s.started);
    QList<PillWindow> pills;
    ASSERT_TRUE(waitUntil([&] { return !(pills = s.pills()).isEmpty(); }, 15s))
        << s.pinwell->logTail();
    EXPECT_FALSE(waitUntil([&] { return s.pills().size() > 1; }, 1s)) << "a second pill showed";
    ASSERT_EQ(s.pills().size(), 1);
    EXPECT_TRUE(monitors[0].contains(s.pills().first().frame.center()));
}

// Journey 1 at run time: from all displays to the main display on the settings' Notch page, the
// second pill goes and the primary's pill stays the same window.
TEST(PillDisplaysJourney, switchingToTheMainDisplayInSettingsKeepsThePrimarysPill)
{
    TwoMonitors s(QStringLiteral("all"), true);
    ASSERT_TRUE(s.started);
    QList<PillWindow> pills;
    ASSERT_TRUE(waitUntil([&] { return (pills = s.pills()).size() == 2; }, 15s))
        << s.pinwell->logTail();
    const auto application = openNotchPage(s.desktop, *s.pinwell);
    ASSERT_TRUE(application) << "the Notch page did not open\n" << s.pinwell->logTail();
    ASSERT_TRUE(chooseSetting(*application, "Show notch on", "Main Display"));
    ASSERT_TRUE(waitUntil([&] { return s.pills().size() == 1; })) << "the second pill stayed";
    EXPECT_EQ(s.pills().first().window, pills[0].window) << "the primary's pill was made anew";
    EXPECT_EQ(pinwell::platform::UserDefaults::openFile(s.desktop.home().settingsFile())
                  ->stringValue("preferences.notchDisplayMode"),
              QString("main"));
}

// The place in front belongs to the monitor under the pointer: a note left with the pointer on
// the second monitor waits on that monitor's display, one left on the primary on the primary's.
TEST(PillDisplaysJourney, aPlaceBelongsToTheMonitorUnderThePointer)
{
    TwoMonitors s(QStringLiteral("all"));
    ASSERT_TRUE(s.started);
    ASSERT_TRUE(waitUntil([&] { return s.pills().size() == 2; }, 15s)) << s.pinwell->logTail();

    // Leaves a note at a window made active while the pointer rests at `at`; answers the place's
    // display key as stored. The place is read as the window comes to the front, so notes are
    // left until one is stored at that window; the earlier ones belong to the window before.
    const auto leaveAt = [&](QPoint at, const QByteArray& instance, const QString& text) {
        s.desktop.input().movePointer(at);
        EXPECT_NE(s.desktop.showApplicationWindow(qint32(getpid()), instance, instance, text), 0u);
        std::optional<QJsonObject> cue;
        const auto storedAtTheWindow = [&] {
            return cue && cue->value("context")
                              .toObject()
                              .value("applicationBundleIdentifier")
                              .toString()
                              .contains(QString::fromLatin1(instance), Qt::CaseInsensitive);
        };
        for (int attempt = 0; attempt < 40 && !storedAtTheWindow(); ++attempt) {
            const QString note = QStringLiteral("%1 %2").arg(text).arg(attempt);
            s.desktop.runPinwell(
                {"pinwell://leave?text=" + QString::fromUtf8(QUrl::toPercentEncoding(note))});
            waitUntil([&] { return (cue = storedCueHolding(s.desktop.home(), note)).has_value(); },
                      2s);
        }
        EXPECT_TRUE(storedAtTheWindow()) << s.pinwell->logTail();
        return cue ? cue->value("context").toObject().value("displayIdentifier").toString()
                   : QString();
    };
    const QString onSecond = leaveAt(QPoint(2880, 500), "xterm", "Read on the second");
    const QString onPrimary = leaveAt(QPoint(900, 500), "mousepad", "Read on the primary");
    EXPECT_TRUE(onPrimary.startsWith("display-")) << onPrimary.toStdString();
    EXPECT_TRUE(onSecond.startsWith("display-")) << onSecond.toStdString();
    EXPECT_NE(onSecond, onPrimary);
}

// The primary monitor moves to the right of the other (xrandr --pos), in both modes: every pill
// follows its own monitor, and pointing at the primary's top centre opens the pill there, which
// closes again when the pointer leaves.
TEST(PillDisplaysJourney, movingThePrimaryMonitorTakesItsPillAlong)
{
    const QRect primaryMoved(1920, 0, 1920, 1080);
    const QRect otherMoved(0, 0, 1920, 1080);
    for (const char* mode : {"all", "main"}) {
        SCOPED_TRACE(mode);
        TwoMonitors s(QString::fromLatin1(mode));
        ASSERT_TRUE(s.started);
        paintDesktop(s.desktop.x());
        const int count = QString::fromLatin1(mode) == "all" ? 2 : 1;
        ASSERT_TRUE(waitUntil([&] { return s.pills().size() == count; }, 15s))
            << s.pinwell->logTail();
        ServiceProcess& xrandr = s.desktop.launch(
            "xrandr", "xrandr",
            {"--output", "DUMMY1", "--pos", "0x0", "--output", "DUMMY0", "--pos", "1920x0"});
        ASSERT_EQ(xrandr.waitForEnd(10s), ProcessEnd::exited(0));
        const auto pillsOn = [&](const QRect& monitor) {
            return pillWindowsOf(s.desktop.x(), s.pinwell->pid(), {monitor}).size();
        };
        EXPECT_TRUE(waitUntil([&] {
            return pillsOn(primaryMoved) == 1 && pillsOn(otherMoved) == qsizetype(count - 1);
        })) << "a pill stayed where its monitor was: "
            << [&] {
                   QString at;
                   for (const QRect& w : windowsOf(s.desktop.x(), s.pinwell->pid()))
                       at += QStringLiteral(" %1,%2").arg(w.x()).arg(w.y());
                   return at;
               }();

        const auto showsInk = [&](QPoint p) {
            const QImage capture = s.desktop.capture(QRect(p, QSize(1, 1)));
            const QRgb c = capture.isNull() ? qRgb(255, 255, 255) : capture.pixel(0, 0);
            return qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) < 40;
        };
        const QPoint primaryTop(primaryMoved.center().x(), 12);
        s.desktop.input().movePointer(primaryTop + QPoint(0, 300));
        s.desktop.input().movePointer(primaryTop);
        EXPECT_TRUE(waitUntil([&] { return showsInk(primaryTop + QPoint(0, 140)); }))
            << "pointing at the primary's pill opened nothing there";
        EXPECT_FALSE(showsInk(QPoint(otherMoved.center().x(), 152)));
        s.desktop.input().movePointer(primaryTop + QPoint(0, 600));
        EXPECT_TRUE(waitUntil([&] { return !showsInk(primaryTop + QPoint(0, 140)); }))
            << "the pill stayed open after the pointer left";
    }
}

// The composer open on the second monitor when the person unplugs it: that monitor's pill goes
// with it at once, never showing up on the primary as a second pill, and the primary's pill
// opens with the composer in its place.
TEST(PillDisplaysJourney, unpluggingTheMonitorOfTheOpenPillMovesTheComposerToThePrimary)
{
    TwoMonitors s(QStringLiteral("all"));
    ASSERT_TRUE(s.started);
    paintDesktop(s.desktop.x());
    ASSERT_TRUE(waitUntil([&] { return s.pills().size() == 2; }, 15s)) << s.pinwell->logTail();
    const auto showsInk = [&](QPoint p) {
        const QImage capture = s.desktop.capture(QRect(p, QSize(1, 1)));
        const QRgb c = capture.isNull() ? qRgb(255, 255, 255) : capture.pixel(0, 0);
        return qRed(c) < 40 && qGreen(c) < 40 && qBlue(c) < 40;
    };
    const QPoint belowPrimaryPill(960, 140);
    const QPoint belowSecondPill(2880, 140);

    s.desktop.input().movePointer(QPoint(2880, 600));
    ASSERT_NE(s.desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes"), 0u);
    ASSERT_EQ(s.desktop.runPinwell({"pinwell://new?text=Unplugged"}).end, ProcessEnd::exited(0));
    ASSERT_TRUE(waitUntil([&] { return showsInk(belowSecondPill); }))
        << "the composer did not open on the second monitor\n"
        << s.pinwell->logTail();
    EXPECT_FALSE(showsInk(belowPrimaryPill));
    const QList<PillWindow> before = s.pills();
    ASSERT_EQ(before.size(), 2);

    ServiceProcess& xrandr = s.desktop.launch("xrandr", "xrandr", {"--output", "DUMMY1", "--off"});
    // Watched until the primary's pill has opened: the second monitor's pill window never
    // stands on the primary beside the primary's own.
    bool doubled = false;
    const bool opened = waitUntil([&] {
        const QList<PillWindow> now = pillWindowsOf(s.desktop.x(), s.pinwell->pid(), {monitors[0]});
        doubled = doubled || now.size() > 1;
        return showsInk(belowPrimaryPill);
    });
    ASSERT_EQ(xrandr.waitForEnd(10s), ProcessEnd::exited(0));
    EXPECT_TRUE(opened) << "the primary's pill did not take the composer\n" << s.pinwell->logTail();
    EXPECT_FALSE(doubled) << "the gone monitor's pill showed on the primary";
    EXPECT_TRUE(waitUntil([&] {
        const QList<PillWindow> left = windowsOfProcess(s.desktop.x(), s.pinwell->pid());
        return left.size() == 1 && left.first().window == before.first().window;
    })) << "a window other than the primary's pill is left";
    keepScreenshot(
        [&] {
            QImage last;
            waitUntil([&] {
                std::this_thread::sleep_for(100ms);
                const QImage now = s.desktop.capture(QRect(0, 0, 1920, 400));
                return std::exchange(last, now) == now;
            });
            return last;
        },
        "pill-unplugged-composer.png");
    EXPECT_TRUE(s.pinwell->isRunning());
}

// Two ordinary monitors, as a desktop has them: the primary is the built-in display, so the
// settings list only the other one under the external display sizes. Its idle size widens its
// own pill only, and the built-in idle size narrows the primary's only.
TEST(PillDisplaysJourney, theSecondMonitorIsSizedAsExternalAndThePrimaryAsBuiltIn)
{
    TwoMonitors s(QStringLiteral("all"), true);
    ASSERT_TRUE(s.started);
    paintDesktop(s.desktop.x());
    QList<PillWindow> pills;
    ASSERT_TRUE(waitUntil([&] { return (pills = s.pills()).size() == 2; }, 15s))
        << s.pinwell->logTail();
    const auto application = openNotchPage(s.desktop, *s.pinwell);
    ASSERT_TRUE(application) << "the Notch page did not open\n" << s.pinwell->logTail();
    ASSERT_TRUE(settingsControl(*application, "DUMMY1 · Idle"))
        << "the second monitor is not listed";
    ASSERT_TRUE(settingsControl(*application, "DUMMY1 · Composer"));
    EXPECT_TRUE(application->findAll({}, "DUMMY0 · Idle").isEmpty())
        << "the primary is listed as an external display";
    EXPECT_TRUE(application->findAll({}, "DUMMY0 · Composer").isEmpty());

    // The resting pill's painted width on each monitor.
    const auto restingWidth = [&](int monitor) {
        const QRect window = pills[monitor].frame;
        const QRect strip(window.x(), 0, window.width(), 40);
        return paintedArea(s.desktop.capture(strip), qRgb(0x8a, 0x9b, 0xb0), 8).width();
    };
    const int primary = restingWidth(0);
    const int second = restingWidth(1);
    ASSERT_GT(primary, 0);
    ASSERT_GT(second, 0);
    EXPECT_GT(primary, second) << "the built-in size starts Standard, an external one Compact";

    ASSERT_TRUE(chooseSetting(*application, "DUMMY1 · Idle", "Standard"));
    EXPECT_TRUE(waitUntil([&] { return restingWidth(1) > second; }))
        << "the second monitor's pill kept its width";
    EXPECT_EQ(restingWidth(0), primary) << "the primary's pill changed with it";

    const int widened = restingWidth(1);
    ASSERT_TRUE(chooseSetting(*application, "Built-in idle size", "Compact"));
    EXPECT_TRUE(waitUntil([&] { return restingWidth(0) < primary; }))
        << "the primary's pill kept its width";
    EXPECT_EQ(restingWidth(1), widened) << "the second monitor's pill changed with it";
}
