#include "bench/app/ProcessFigures.h"
#include "e2e/AppShellFixtures.h"
#include "e2e/PinwellPills.h"
#include "support/desktop/PageServer.h"
#include "support/e2e/PillDesktop.h"
#include "support/e2e/PrivateDesktop.h"

#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <map>

using namespace pinwell::bench;
using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

bool started(benchmark::State& state, PrivateDesktop& desktop)
{
    if (desktop.start())
        return true;
    state.SkipWithError("the desktop did not start");
    return false;
}

} // namespace

// From the start of the program, on one core, with 10,000 stored cues of every kind, until its
// icon shows in the tray panel and its pill is mapped at the top centre of the screen (the time,
// and "cpu_s_shown": the program's CPU time by then); and its CPU time once the cues are loaded
// and it has gone quiet ("cpu_s_settled"), which is what the start costs. With nothing in front,
// with a terminal's window in front (as when the program is started from one) and with a page in
// Chromium in front. With PINWELL_BEFORE the other build is started too, in turn, and its
// counters end in "_before".
static void BM_StartUntilTrayIconAndPillWith10000Cues(benchmark::State& state)
{
    enum Front { nothing, terminal, chromium };
    const auto front = Front(state.range(0));
    PrivateDesktop desktop;
    if (!started(state, desktop))
        return;
    const QString title = QStringLiteral("Pinwell start page");
    pinwell::test::PageServer page(title);
    if (front == terminal)
        desktop.giveKeyboard(
            desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes"));
    if (front == chromium) {
        desktop.startChromium(page.address());
        if (!waitUntil([&] { return desktop.x().title(desktop.activeWindow()).startsWith(title); },
                       60s)) {
            state.SkipWithError("the browser never showed the page in front");
            return;
        }
    }
    writeFinishedOnboarding(desktop.home());
    writeManyCues(desktop.home(), 10'000);
    const QList<MeasuredProgram> programs = measuredPrograms(QStringLiteral(PINWELL_BINARY));
    std::map<std::string, double> sums;
    for (auto _ : state) {
        for (const MeasuredProgram& program : programs) {
            QFile::remove(desktop.home().integrationSnapshot());
            QElapsedTimer timer;
            timer.start();
            ServiceProcess& pinwell =
                desktop.launch(QStringLiteral("pinwell"), QStringLiteral("taskset"),
                               {QStringLiteral("-c"), QStringLiteral("0"), program.path});
            bool hasIcon = false;
            bool hasPill = false;
            waitUntil(
                [&] {
                    hasIcon = hasIcon || desktop.trayIcon(pinwell.pid()).has_value();
                    hasPill = hasPill || !pillsOf(desktop.x(), pinwell.pid()).isEmpty();
                    return hasIcon && hasPill;
                },
                20s);
            const qint64 took = timer.nsecsElapsed();
            const auto shown = cpuSeconds(pinwell.pid());
            const auto settled = settledCpuSeconds(pinwell.pid());
            const bool loaded = QFile::exists(desktop.home().integrationSnapshot());
            pinwell.sendSignal(SIGTERM);
            pinwell.waitForEnd(5s);
            if (!hasIcon || !hasPill || !shown || !settled || !loaded) {
                state.SkipWithError(!hasIcon   ? "no tray icon"
                                    : !hasPill ? "no pill"
                                    : !loaded  ? "the cues did not load"
                                               : "no CPU time");
                return;
            }
            if (program.suffix.empty())
                state.SetIterationTime(took / 1e9);
            sums["ms_shown" + program.suffix] += took / 1e6;
            sums["cpu_s_shown" + program.suffix] += *shown;
            sums["cpu_s_settled" + program.suffix] += *settled;
        }
    }
    for (const auto& [name, sum] : sums)
        state.counters[name] = benchmark::Counter(sum, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartUntilTrayIconAndPillWith10000Cues)
    ->ArgName("front")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// What the program costs at rest over 60 s, measured from outside through /proc: its share of one
// core and how often its threads wake, with a browser page in front (deep browser context on:
// Chromium or Firefox ESR, read through the accessibility bus) and with no window in front at
// all. A note left at the end must carry the page's address: the program did read the browser.
static void BM_IdleCpu(benchmark::State& state)
{
    enum Front { nothing, chromium, firefox };
    const auto front = Front(state.range(0));
    PrivateDesktop desktop;
    if (!started(state, desktop))
        return;
    writeFinishedOnboarding(desktop.home());
    {
        auto defaults = pinwell::platform::UserDefaults::openFile(desktop.home().settingsFile());
        defaults->setBool("deepBrowserContextEnabled", true);
    }
    writeCues(desktop.home(), 100);
    const QString title = QStringLiteral("Pinwell idle page");
    pinwell::test::PageServer page(title);
    ServiceProcess& pinwell = desktop.launchPinwell();
    if (!waitUntil([&] { return desktop.trayIcon(pinwell.pid()).has_value(); }, 20s)) {
        state.SkipWithError("no tray icon");
        return;
    }
    if (front == chromium)
        desktop.startChromium(page.address());
    else if (front == firefox)
        desktop.startFirefox(page.address());
    if (front != nothing &&
        !waitUntil([&] { return desktop.x().title(desktop.activeWindow()).startsWith(title); },
                   60s)) {
        state.SkipWithError("the browser never showed the page in front");
        return;
    }
    waitUntil([] { return false; }, 5s); // let start-up and the first reads settle
    for (auto _ : state) {
        const ProcessUsage before = processUsage(pinwell.pid());
        QElapsedTimer timer;
        timer.start();
        waitUntil([] { return false; }, 60s);
        const ProcessUsage after = processUsage(pinwell.pid());
        if (!pinwell.isRunning()) {
            state.SkipWithError("the program is gone");
            return;
        }
        const double wall = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(wall);
        state.counters["cpu_percent"] =
            (after.cpuMilliseconds - before.cpuMilliseconds) / (wall * 1000) * 100;
        state.counters["wakeups_per_s"] = double(after.wakeUpsSince(before)) / wall;
    }
    if (front == nothing)
        return;
    const QString url = QStringLiteral("pinwell://leave?text=Cost%20check");
    const bool read =
        desktop.runPinwell({url}).end == ProcessEnd::exited(0) && waitUntil([&] {
            const auto cue = storedCueHolding(desktop.home(), QStringLiteral("Cost check"));
            return cue && QJsonDocument(*cue).toJson().contains(page.address().toUtf8());
        });
    if (!read)
        state.SkipWithError("the note left at the end does not carry the page's address");
}
BENCHMARK(BM_IdleCpu)
    ->ArgName("front")
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// The program's resident memory once the stored cues are loaded.
static void BM_ResidentMemory(benchmark::State& state)
{
    const int cues = int(state.range(0));
    PrivateDesktop desktop;
    if (!started(state, desktop))
        return;
    writeFinishedOnboarding(desktop.home());
    writeCues(desktop.home(), cues);
    for (auto _ : state) {
        ServiceProcess& pinwell = desktop.launchPinwell();
        const bool loaded = waitUntil(
            [&] {
                const auto cues = snapshotCues(desktop.home());
                return cues && !cues->isEmpty();
            },
            20s);
        waitUntil([] { return false; }, 2s);
        const auto resident = residentKilobytes(pinwell.pid());
        pinwell.sendSignal(SIGTERM);
        pinwell.waitForEnd(5s);
        QFile::remove(desktop.home().integrationSnapshot());
        if (!loaded || !resident) {
            state.SkipWithError("the cues did not load");
            return;
        }
        state.SetIterationTime(1);
        state.counters["resident_MB"] = *resident / 1024.0;
    }
}
BENCHMARK(BM_ResidentMemory)
    ->ArgName("cues")
    ->Arg(1'000)
    ->Arg(10'000)
    ->UseManualTime()
    ->Iterations(1);
