#include "NotchModelBench.h"

#include <benchmark/benchmark.h>

using namespace pinwell;
using namespace pinwell::bench;

namespace {

// One refresh for the place in front, as on every observation and every periodic refresh: the
// notch rests, the cues here were shown before.
void refreshWithTenThousandCues(benchmark::State& state)
{
    Bench bench(cueFile().path);
    loadUntilPublished(*bench.model);
    settle(*bench.model);
    ContextObservation observation;
    observation.context = pageAt(0);
    observation.reliability = ContextObservation::Reliability::reliable;
    bench.model->applyContextObservation(observation);
    bench.model->dismiss();
    settle(*bench.model);
    if (bench.model->presentedCueIDs().size() != 3)
        state.SkipWithError("the cues here did not wake");
    for (auto _ : state)
        bench.model->pillWaking().refreshForCurrentContext();
}
BENCHMARK(refreshWithTenThousandCues)->Unit(benchmark::kMillisecond);

// The repository's load alone, the reference for the controller's load.
void storageLoad(benchmark::State& state)
{
    for (auto _ : state) {
        JSONContinuationRepository repository(cueFile().path, platform::Clock::system());
        const auto size = QCoro::waitFor(repository.loadContinuations().then(
            [](const StorageResult<QList<Continuation>>& r) { return r ? r.value().size() : -1; }));
        if (size != cueCount)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(storageLoad)->Unit(benchmark::kMillisecond);

// The controller's initial load, from queueing it until the cue list is published.
void initialLoadUntilPublished(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto bench = std::make_unique<Bench>(cueFile().path);
        state.ResumeTiming();
        loadUntilPublished(*bench->model);
        state.PauseTiming();
        if (bench->model->cues().continuations().size() != cueCount)
            state.SkipWithError("load failed");
        settle(*bench->model);
        bench.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(initialLoadUntilPublished)->Unit(benchmark::kMillisecond);

} // namespace
