#include "Pinwell/dashboard/DashboardCueList.h"
#include "Pinwell/dashboard/DashboardState.h"
#include "bench/notch-model/NotchModelBench.h"

#include <benchmark/benchmark.h>

using namespace pinwell;
using namespace pinwell::bench;

namespace {

// The benchmark cues, with one note in fifty about pricing and a reminder on one in ten.
QList<Continuation> dashboardCues()
{
    QList<Continuation> cues = benchCues();
    for (qsizetype i = 0; i < cues.size(); ++i) {
        if (i % 50 == 0)
            cues[i].payload =
                ContinuationPayload::note(QStringLiteral("Check the pricing page %1").arg(i));
        if (i % 10 == 0)
            cues[i].noteReminderAt = cues[i].createdAt.addDays(30);
    }
    return cues;
}

CueFile& dashboardCueFile()
{
    static CueFile file(dashboardCues());
    return file;
}

// A keystroke in the search field: the query changes and the visible list and the sidebar's
// counts are ready to be read.
void searchKeystroke(benchmark::State& state)
{
    Bench bench(dashboardCueFile().path);
    loadUntilPublished(*bench.model);
    DashboardState view(bench.clock.now());
    DashboardCueList list(bench.model->cues(), *bench.preferences, view, bench.clock,
                          [] { return QTimeZone::utc(); });
    const QString queries[] = {QStringLiteral("pricin"), QStringLiteral("pricing")};
    int n = 0;
    for (auto _ : state) {
        view.setQuery(queries[n++ % 2]);
        benchmark::DoNotOptimize(list.visibleCount());
        benchmark::DoNotOptimize(list.counts().all);
    }
    if (list.visibleCount() != cueCount / 50)
        state.SkipWithError("the search found the wrong cues");
}
BENCHMARK(searchKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
