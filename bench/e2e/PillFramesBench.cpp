#include "support/e2e/PillDesktop.h"

#include <QThread>
#include <benchmark/benchmark.h>

using namespace pinwell::e2e;

// The pill's real window on a private desktop (no window manager; state.range(0) = 1 adds
// xcompmgr), measured from outside: the CPU the program spends and the frames the X server
// receives from it (XDamage). What a person feels: a smooth opening that costs little, and a
// resting pill that costs nothing.

namespace {

const QPoint onThePill(960, 14);
const QPoint farBelow(960, 700);

struct PillOnDesktop {
    PrivateDesktop desktop;
    ServiceProcess* demo = nullptr;
    std::unique_ptr<FrameCounter> frames;

    bool start(bool compositor, const QStringList& arguments)
    {
        DesktopOptions options;
        options.windowManager = WindowManager::none;
        options.compositor = compositor ? Compositor::xcompmgr : Compositor::none;
        options.trayHost = false;
        options.notifications = false;
        options.accessibility = false;
        if (!desktop.start(options))
            return false;
        demo = &launchNotchDemo(desktop, arguments);
        const QList<xcb_window_t> pills = waitForPills(desktop.x());
        if (pills.size() != 1)
            return false;
        frames = std::make_unique<FrameCounter>(desktop.x(), pills[0]);
        QThread::msleep(300);
        return true;
    }
};

// One move of the pointer and the frames it sets off, until they stop.
// Answers the CPU milliseconds spent.
double measureFrames(PillOnDesktop& pill, QPoint to, double& cpu, int& frames)
{
    pill.frames->reset();
    const ProcessUsage before = processUsage(pill.demo->pid());
    pill.desktop.input().movePointer(to, 1);
    // The hover and exit delays come first; then the frames until the motion settles.
    waitUntil([&] {
        pill.frames->poll();
        return pill.frames->frames() > 0;
    });
    pill.frames->waitUntilStill();
    const ProcessUsage after = processUsage(pill.demo->pid());
    const double spent = after.cpuMilliseconds - before.cpuMilliseconds;
    cpu += spent;
    frames += pill.frames->frames();
    return spent;
}

} // namespace

// CPU per frame while the pill opens (hover) and while it closes (pointer leaves).
static void BM_PillOpenAndCloseFrames(benchmark::State& state)
{
    PillOnDesktop pill;
    if (!pill.start(state.range(0) == 1, {"--bars", "still"})) {
        state.SkipWithError("the pill did not come up");
        return;
    }
    double openCpu = 0, closeCpu = 0;
    int openFrames = 0, closeFrames = 0;
    for (auto _ : state) {
        const double spent = measureFrames(pill, onThePill, openCpu, openFrames) +
                             measureFrames(pill, farBelow, closeCpu, closeFrames);
        state.SetIterationTime(spent / 1000);
    }
    state.counters["open_cpu_ms_per_frame"] = openFrames ? openCpu / openFrames : 0;
    state.counters["close_cpu_ms_per_frame"] = closeFrames ? closeCpu / closeFrames : 0;
    state.counters["open_frames"] = double(openFrames) / double(state.iterations());
    state.counters["close_frames"] = double(closeFrames) / double(state.iterations());
    state.counters["open_cpu_ms"] = openCpu / double(state.iterations());
}
BENCHMARK(BM_PillOpenAndCloseFrames)
    ->ArgName("compositor")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The collapsed pill left alone for two seconds: with still bars (nothing should run at all) and
// with pulsing bars (only the bars' own rectangle repaints); without and with a compositor.
static void BM_PillResting(benchmark::State& state)
{
    const bool pulsing = state.range(0) == 1;
    PillOnDesktop pill;
    if (!pill.start(state.range(1) == 1, {"--bars", pulsing ? "pulse" : "still"})) {
        state.SkipWithError("the pill did not come up");
        return;
    }
    constexpr double seconds = 2;
    double cpu = 0;
    qint64 wakeUps = 0;
    int frames = 0;
    for (auto _ : state) {
        pill.frames->reset();
        const ProcessUsage before = processUsage(pill.demo->pid());
        QThread::msleep(qint64(seconds * 1000));
        const ProcessUsage after = processUsage(pill.demo->pid());
        pill.frames->poll();
        cpu += after.cpuMilliseconds - before.cpuMilliseconds;
        wakeUps += after.wakeUps - before.wakeUps;
        frames += pill.frames->frames();
        state.SetIterationTime(seconds);
    }
    const double total = seconds * double(state.iterations());
    state.counters["cpu_percent_of_core"] = cpu / (total * 1000) * 100;
    state.counters["wakeups_per_s"] = double(wakeUps) / total;
    state.counters["frames_per_s"] = double(frames) / total;
}
BENCHMARK(BM_PillResting)
    ->ArgNames({"pulsing", "compositor"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
