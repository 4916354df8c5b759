/*
 * Times two drawing paths of the details code: the inspector moving from cue to cue, and one card
 * preview painted into an image. The first runs on a loaded model backed by a cue file of mixed
 * payloads, while the second needs no model and builds its single cue and picture in memory. In
 * both, everything is set up before the timing loop, so only the switch and the painting are
 * measured.
 */
#include "Pinwell/details/AdaptiveCuePreview.h"
#include "Pinwell/details/CueFileThumbnailCache.h"
#include "Pinwell/details/CueInspector.h"
#include "Pinwell/details/PlainTextClipboard.h"
#include "Pinwell/ui-kit/ContextApplicationIconCache.h"
#include "bench/notch-model/NotchModelBench.h"

#include <QPainter>
#include <benchmark/benchmark.h>

using namespace pinwell;
using namespace pinwell::bench;

namespace {

// The index modulo 3 picks the payload: cue 0 keeps the one from benchCues(), cue 1 gets a
// checklist, cue 2 a link, cue 3 keeps its own again.
QList<Continuation> inspectedCues()
{
    QList<Continuation> cues = benchCues();
    for (qsizetype i = 0; i < cues.size(); ++i) {
        if (i % 3 == 1) {
            QList<ChecklistItem> steps;
            for (int s = 0; s < 8; ++s) {
                ChecklistItem item;
                item.text = QStringLiteral("Step %1 of the list").arg(s);
                // Even steps are complete, so each list of eight is half done.
                item.isComplete = s % 2 == 0;
                steps.append(item);
            }
            cues[i].payload = ContinuationPayload::checklist(steps);
        } else if (i % 3 == 2) {
            cues[i].payload =
                ContinuationPayload::link(QStringLiteral("https://example.com/articles/%1").arg(i));
        }
    }
    return cues;
}

// The inspector switched to another cue, laid out and drawn, as a click in the list shows it.
void inspectorShown(benchmark::State& state)
{
    // Static because the library may call this function several times while it settles on an
    // iteration count; the cues are built once, but the model is loaded anew in each call.
    static CueFile file(inspectedCues());
    Bench bench(file.path);
    loadUntilPublished(*bench.model);
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore language(*defaults);
    // The loader finishes at once with an empty result, which keeps file reading and decoding out
    // of the figure.
    CueFileThumbnailCache thumbnails(
        [](ContinuationPayload) -> QCoro::Task<ThumbnailResult> { co_return ThumbnailResult{}; },
        bench.clock);
    ContextApplicationIconCache icons([](const QString&) { return std::nullopt; }, bench.clock);
    PlainTextClipboard clipboard(nullptr);
    // Declared after the services it is given, so it is destroyed before them.
    CueInspector inspector(DetailsServices{.model = bench.model->windowModel(),
                                           .language = language,
                                           .thumbnails = thumbnails,
                                           .applicationIcons = icons,
                                           .clipboard = clipboard,
                                           .clock = bench.clock,
                                           .files = bench.files,
                                           .recoveryAccess = bench.content,
                                           .timeZone = [] { return QTimeZone::utc(); }});
    inspector.resize(360, 720);
    inspector.show();
    QPixmap canvas(inspector.size());
    const QList<Continuation>& cues = bench.model->cues().continuations();
    int n = 0;
    for (auto _ : state) {
        // The index runs from 0 to 29 and wraps, so consecutive iterations ask for different
        // entries; the list must hold at least 30 cues.
        inspector.setContinuationID(cues[n++ % 30].id);
        inspector.render(&canvas);
    }
}
BENCHMARK(inspectorShown)->Unit(benchmark::kMillisecond);

// A grid card's picture area painted from a cached thumbnail.
void cardPreviewPainted(benchmark::State& state)
{
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore language(*defaults);
    Continuation cue;
    cue.payload = ContinuationPayload::file(QStringLiteral("photo.jpg"),
                                            QStringLiteral("/home/me/photo.jpg"));
    QImage thumbnail(640, 256, QImage::Format_ARGB32_Premultiplied);
    thumbnail.fill(Qt::darkCyan);
    const CuePreviewImages images{thumbnail, {}};
    QImage card(240, 160, QImage::Format_ARGB32_Premultiplied);
    CuePreviewStyle style;
    style.showsIdentityOnHover = false;
    style.cardTextSize = 13;
    for (auto _ : state) {
        // Made anew in each iteration, so starting and ending the painter count towards the time.
        QPainter painter(&card);
        paintCuePreview(painter, QRectF(0, 0, 240, 160), cue, std::nullopt, images, style,
                        language);
    }
}
BENCHMARK(cardPreviewPainted)->Unit(benchmark::kMicrosecond);

} // namespace
