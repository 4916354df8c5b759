#include "Pinwell/dashboard/CommandPaletteState.h"
#include "Pinwell/dashboard/DashboardRouter.h"
#include "Pinwell/dashboard/DashboardView.h"
#include "Pinwell/languages/LanguageStore.h"
#include "bench/notch-model/NotchModelBench.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QListView>
#include <QScrollBar>
#include <benchmark/benchmark.h>

using namespace pinwell;
using namespace pinwell::bench;

namespace {

// The benchmark cues, one note in fifty about pricing.
CueFile& windowCueFile()
{
    static CueFile file([] {
        QList<Continuation> cues = benchCues();
        for (qsizetype i = 0; i < cues.size(); i += 50)
            cues[i].payload = ContinuationPayload::note(QStringLiteral("Check the pricing page"));
        return cues;
    }());
    return file;
}

struct Window {
    Bench bench{windowCueFile().path};
    DashboardRouter router;

    Window() { loadUntilPublished(*bench.model); }
    std::unique_ptr<DashboardView> open()
    {
        auto view = std::make_unique<DashboardView>(
            DashboardView::Services{.model = bench.model->windowModel(),
                                    .preferences = *bench.preferences,
                                    .router = router,
                                    .language = bench.language,
                                    .clock = bench.clock,
                                    .timeZone = [] { return QTimeZone::utc(); }});
        view->resize(1280, 800);
        view->show();
        view->grab(); // the first frame
        return view;
    }
};

// Opening the dashboard with 10,000 cues until its first frame is drawn.
void openDashboard(benchmark::State& state)
{
    Window window;
    for (auto _ : state) {
        auto view = window.open();
        benchmark::DoNotOptimize(view.get());
        state.PauseTiming();
        view.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(openDashboard)->Unit(benchmark::kMillisecond);

// One frame of the grid scrolled by a screenful.
void gridScrollFrame(benchmark::State& state)
{
    Window window;
    auto view = window.open();
    auto* grid = view->findChild<QListView*>(QStringLiteral("DashboardGrid"));
    QScrollBar* bar = grid->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        bar->setValue((++step * grid->viewport()->height()) % std::max(bar->maximum(), 1));
        benchmark::DoNotOptimize(grid->viewport()->grab());
    }
}
BENCHMARK(gridScrollFrame)->Unit(benchmark::kMillisecond);

// One frame of the grid while its cards follow a change of the zoom with the spring: the cards
// take their new size and the visible ones are drawn.
void gridZoomFrame(benchmark::State& state)
{
    Window window;
    auto view = window.open();
    auto* grid = view->findChild<QListView*>(QStringLiteral("DashboardGrid"));
    int frames = 0;
    for (auto _ : state) {
        // A new zoom every twenty frames keeps the spring moving the whole time.
        if (frames++ % 20 == 0)
            view->state().setGridZoom(view->state().gridZoom() > 0.5 ? 0.1 : 0.9);
        window.bench.clock.advance(std::chrono::milliseconds(16));
        QCoreApplication::processEvents(); // the layout the new size asks for
        benchmark::DoNotOptimize(grid->viewport()->grab());
    }
}
BENCHMARK(gridZoomFrame)->Unit(benchmark::kMillisecond);

// One frame of the window while the sidebar slides: the content beside it takes a new width and
// the whole window is drawn.
void sidebarSlideFrame(benchmark::State& state)
{
    Window window;
    auto view = window.open();
    int frames = 0;
    for (auto _ : state) {
        if (frames++ % 20 == 0)
            window.router.setIsSidebarVisible(!window.router.isSidebarVisible());
        window.bench.clock.advance(std::chrono::milliseconds(16));
        QCoreApplication::processEvents(); // the layout the new width asks for
        benchmark::DoNotOptimize(view->grab());
    }
}
BENCHMARK(sidebarSlideFrame)->Unit(benchmark::kMillisecond);

// The palette's entries for one keystroke.
void paletteKeystroke(benchmark::State& state)
{
    Window window;
    auto view = window.open();
    const QString queries[] = {QStringLiteral("pric"), QStringLiteral("prici")};
    int n = 0;
    for (auto _ : state) {
        view->palette().setQuery(queries[n++ % 2]);
        benchmark::DoNotOptimize(view->paletteEntries().size());
    }
}
BENCHMARK(paletteKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
