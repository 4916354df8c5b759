#include "support/e2e/PrivateDesktop.h"

#include <benchmark/benchmark.h>

using namespace pinwell::e2e;

// From the start of a second `pinwell 'pinwell://library'` until it has handed the link to the
// running program and ended: the time between a click on a link and the hand-over.
static void BM_UrlHandOverBySecondStart(benchmark::State& state)
{
    PrivateDesktop desktop;
    if (!desktop.start()) {
        state.SkipWithError("the desktop did not start");
        return;
    }
    ServiceProcess& pinwell = desktop.launchPinwell();
    if (!waitFor<QRect>([&] { return desktop.trayIcon(pinwell.pid()); })) {
        state.SkipWithError("the program did not show its tray icon");
        return;
    }
    for (auto _ : state) {
        const ProgramRun run = desktop.runPinwell({QStringLiteral("pinwell://library")});
        if (run.end != ProcessEnd::exited(0)) {
            state.SkipWithError("the second start did not end with status 0");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(run.took).count());
    }
}
BENCHMARK(BM_UrlHandOverBySecondStart)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
