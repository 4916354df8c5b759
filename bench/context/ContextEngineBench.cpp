#include "EngineScene.h"
#include "Pinwell/context/ChangeDetectionKey.h"
#include "Pinwell/context/ReturnVisitTracker.h"
#include "Pinwell/model/Continuation.h"
#include "Platform/fake/FakeClock.h"

#include <benchmark/benchmark.h>

using namespace pinwell;
using namespace pinwell::platform;

// One poll of the place in front, as a turn of the tracking loop runs it: the X11 reads, the
// folder checks, the change-detection key and the publishing. Needs an X display.
static void pollPlaceInFront(benchmark::State& state, bool browser)
{
    FakeClock clock;
    EngineScene scene(clock);
    if (!scene.isReady() || !(browser ? scene.showBrowser() : scene.showFileManager())) {
        state.SkipWithError("needs an X display (run inside scripts/test-harness)");
        return;
    }
    const auto period =
        browser ? ContextEngine::browserTrackingPeriod : ContextEngine::applicationTrackingPeriod;
    clock.advance(period); // the first read after activation
    const int before = scene.observations;
    for (auto _ : state)
        clock.advance(period);
    if (scene.observations - before != int(state.iterations()))
        state.SkipWithError("a poll published nothing");
}
BENCHMARK_CAPTURE(pollPlaceInFront, fileManager, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(pollPlaceInFront, browser, true)->Unit(benchmark::kMicrosecond);

// The change-detection key of a browser page.
static void changeDetectionKeyOfAPage(benchmark::State& state)
{
    PinwellContext place;
    place.applicationId = QStringLiteral("org.chromium.Chromium");
    place.windowTitle = QStringLiteral("A long article title - Chromium");
    place.urlString = QStringLiteral("https://www.example.com/articles/2026/01/a?utm_source=x&b=2");
    for (auto _ : state)
        benchmark::DoNotOptimize(changeDetectionKey(place));
}
BENCHMARK(changeDetectionKeyOfAPage);

// One tracker update over many open cues, as on every observation.
static void returnVisitUpdate(benchmark::State& state)
{
    QList<Continuation> cues;
    for (int i = 0; i < state.range(0); ++i) {
        Continuation cue;
        cue.context.applicationId = QStringLiteral("app.number.%1").arg(i % 20);
        cue.context.windowTitle = QStringLiteral("Window %1").arg(i);
        cue.wakeScope = PinWellScope::application;
        cue.payload = ContinuationPayload::note("n");
        cues.append(cue);
    }
    ContextObservation observation;
    observation.context.applicationId = QStringLiteral("app.number.3");
    observation.reliability = ContextObservation::Reliability::reliable;
    ReturnVisitTracker tracker;
    QDateTime now = QDateTime::currentDateTimeUtc();
    for (auto _ : state) {
        now = now.addSecs(1);
        benchmark::DoNotOptimize(tracker.update(observation, cues, now));
    }
}
BENCHMARK(returnVisitUpdate)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
