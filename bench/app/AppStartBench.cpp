#include "Pinwell/notch-model/NotchViewModel.h"
#include "app/AppFixture.h"
#include "e2e/AppShellFixtures.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

using namespace pinwell;

// The coordinator of a person who has finished getting started, with `cues` stored: the time to
// build and start it (everything the program does before its event loop turns), and the time
// from then until the first load of the cues has finished. The platform is faked; the storage,
// the controller and every object of the program are real.
static void BM_CoordinatorStartAndFirstLoad(benchmark::State& state)
{
    const int cues = int(state.range(0));
    double startMs = 0;
    double loadMs = 0;
    for (auto _ : state) {
        test::AppFixture f;
        f.completeOnboarding();
        f.defaults->setBool("sandbox.whatsNew.leaveItThere.seen", true);
        e2e::writeCues(f.home.path() + "/data/Pinwell/continuations-v1.json", cues);
        QElapsedTimer timer;
        timer.start();
        AppCoordinator& app = f.make();
        app.start();
        const qint64 started = timer.nsecsElapsed();
        test::spinUntil([&] { return app.hasLoadedCues(); }, std::chrono::seconds(30));
        const qint64 loaded = timer.nsecsElapsed();
        if (app.model().cues().continuations().size() != cues)
            state.SkipWithError("the cues did not load");
        startMs += started / 1e6;
        loadMs += (loaded - started) / 1e6;
        state.SetIterationTime((loaded) / 1e9);
        f.coordinator.reset();
    }
    state.counters["start_ms"] = benchmark::Counter(startMs, benchmark::Counter::kAvgIterations);
    state.counters["load_ms"] = benchmark::Counter(loadMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CoordinatorStartAndFirstLoad)
    ->Arg(10'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
