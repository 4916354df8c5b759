#include "Pinwell/dashboard/DashboardCueList.h"
#include "Pinwell/dashboard/DashboardState.h"
#include "bench/notch-model/NotchModelBench.h"

#include <benchmark/benchmark.h>

using namespace pinwell;
using namespace pinwell::bench;
using namespace Qt::Literals::StringLiterals;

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

// Keystrokes in the search field, as a person types: six searches typed and erased a key at a
// time (49 keys, more distinct texts than the list keeps answers for, so that each round searches
// again); after each key the visible list and the sidebar's counts are ready to be read. The time
// is per key.
void searchKeystroke(benchmark::State& state)
{
    Bench bench(dashboardCueFile().path);
    loadUntilPublished(*bench.model);
    DashboardState view(bench.clock.now());
    DashboardCueList list(bench.model->cues(), *bench.preferences, view, bench.clock,
                          [] { return QTimeZone::utc(); });
    QStringList queries;
    for (const QString& word : QStringList{u"pricing"_s, u"note 12"_s, u"review"_s, u"draft step"_s,
                                           u"pick up"_s, u"check the"_s}) {
        for (qsizetype n = 1; n <= word.size(); ++n)
            queries << word.left(n);
        for (qsizetype n = word.size() - 1; n >= 0; --n)
            queries << word.left(n);
    }
    for (auto _ : state) {
        for (const QString& query : std::as_const(queries)) {
            view.setQuery(query);
            benchmark::DoNotOptimize(list.visibleCount());
            benchmark::DoNotOptimize(list.counts().all);
        }
    }
    state.SetItemsProcessed(state.iterations() * queries.size());
    view.setQuery(QStringLiteral("pricing"));
    if (list.visibleCount() != cueCount / 50)
        state.SkipWithError("the search found the wrong cues");
}
BENCHMARK(searchKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
