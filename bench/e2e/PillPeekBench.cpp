#include "Platform/UserDefaults.h"
#include "e2e/PinwellPills.h"
#include "support/e2e/PillDesktop.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <unistd.h>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

// The real program on a private desktop with openbox and no compositor, measured from outside as
// a person feels it: how soon a cue peeks after the person comes back to the window it was left
// at, and what the pill costs while it rests with nothing woken.

namespace {

// Where the peek's face shows: the top centre of the screen. The face is the only white there.
const QRect peekArea(960 - 140, 0, 280, 70);

struct ProgramOnDesktop {
    PrivateDesktop desktop;
    ServiceProcess* pinwell = nullptr;
    quint32 placeA = 0;
    quint32 placeB = 0;
    int notes = 0;

    bool start()
    {
        DesktopOptions options;
        options.trayHost = false;
        options.notifications = false;
        options.accessibility = false;
        if (!desktop.start(options))
            return false;
        auto defaults = pinwell::platform::UserDefaults::openFile(desktop.home().settingsFile());
        defaults->setBool("hasCompletedOnboarding", true);
        defaults->setBool("sandbox.whatsNew.leaveItThere.seen", true);
        paintDesktop(desktop.x());
        pinwell = &desktop.launchPinwell();
        placeA = desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes");
        placeB = desktop.showApplicationWindow(qint32(getpid()), "gedit", "Gedit", "todo.txt");
        return placeA && placeB && waitUntil([&] { return !pillsShown().isEmpty(); }, 15s);
    }

    QList<PillWindow> pillsShown() { return pillWindowsOf(desktop.x(), pinwell->pid()); }

    // Leaves a new note at the window in front through a pinwell: link.
    bool leaveNote()
    {
        const QString text = QStringLiteral("Note %1").arg(++notes);
        const QString url = QStringLiteral("pinwell://leave?text=") +
                            QString::fromUtf8(QUrl::toPercentEncoding(text));
        if (desktop.runPinwell({url}).end != ProcessEnd::exited(0))
            return false;
        return waitUntil([&] {
            QFile file(desktop.home().cueFile());
            return file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8());
        });
    }
};

} // namespace

// A note left at window A; the person works in window B for two seconds and activates A again:
// the time from asking the window manager for A to the peek's face on the screen.
static void BM_PeekAfterReturningToAWindow(benchmark::State& state)
{
    ProgramOnDesktop p;
    if (!p.start()) {
        state.SkipWithError("the program did not come up");
        return;
    }
    std::vector<double> took;
    for (auto _ : state) {
        if (!p.desktop.activateWindow(p.placeA) || !p.leaveNote() ||
            !p.desktop.activateWindow(p.placeB)) {
            state.SkipWithError("the note could not be left");
            return;
        }
        QThread::msleep(2000); // away at B; the saved confirmation has gone
        QElapsedTimer clock;
        clock.start();
        if (!p.desktop.activateWindow(p.placeA)) {
            state.SkipWithError("A did not come back");
            return;
        }
        const double activated = double(clock.nsecsElapsed()) / 1e6;
        const bool peeked = waitUntil([&] { return showsWhite(p.desktop.capture(peekArea)); }, 5s);
        const double shown = double(clock.nsecsElapsed()) / 1e6;
        if (!peeked) {
            state.SkipWithError("no peek within five seconds");
            return;
        }
        state.counters["window_active_ms"] += activated;
        took.push_back(shown);
        state.SetIterationTime(shown / 1000);
        QThread::msleep(3500); // the peek runs out
    }
    std::sort(took.begin(), took.end());
    state.counters["window_active_ms"] /= double(took.size());
    state.counters["median_ms"] = took[took.size() / 2];
    state.counters["max_ms"] = took.back();
}
BENCHMARK(BM_PeekAfterReturningToAWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

// The program at rest for two seconds at a time: the pill collapsed, nothing woken, the pointer
// far from it. CPU of the whole process, its wake-ups and the frames the pill's window presents.
static void BM_RestingPillWithNothingWoken(benchmark::State& state)
{
    ProgramOnDesktop p;
    if (!p.start()) {
        state.SkipWithError("the program did not come up");
        return;
    }
    FrameCounter frames(p.desktop.x(), p.pillsShown().first().window);
    p.desktop.input().warpPointer(QPoint(960, 800));
    QThread::msleep(1500); // start-up work and the first refresh are over
    constexpr double seconds = 2;
    double cpu = 0;
    qint64 wakeUps = 0;
    int presented = 0;
    for (auto _ : state) {
        frames.reset();
        const ProcessUsage before = processUsage(p.pinwell->pid());
        QThread::msleep(qint64(seconds * 1000));
        const ProcessUsage after = processUsage(p.pinwell->pid());
        frames.poll();
        cpu += after.cpuMilliseconds - before.cpuMilliseconds;
        wakeUps += after.wakeUpsSince(before);
        presented += frames.frames();
        state.SetIterationTime(seconds);
    }
    const double total = seconds * double(state.iterations());
    state.counters["cpu_percent_of_core"] = cpu / (total * 1000) * 100;
    state.counters["wakeups_per_s"] = double(wakeUps) / total;
    state.counters["frames_per_s"] = double(presented) / total;
}
BENCHMARK(BM_RestingPillWithNothingWoken)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
