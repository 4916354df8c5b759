// The grid with 10,000 cues of every kind (notes, checklists, links with a picture and an icon,
// image files): one scrolled frame while the pictures of the new cards are still on their way,
// one scrolled frame over cards whose pictures are loaded, a hovered link card's frame while it
// moves into its blurred hover look, and an image file's card painted once its picture is cached.
#include "Pinwell/dashboard/CueCardDelegate.h"
#include "Pinwell/dashboard/CueGridView.h"
#include "Pinwell/dashboard/DashboardRouter.h"
#include "Pinwell/dashboard/DashboardView.h"
#include "Pinwell/details/CueFileThumbnailCache.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/storage/LinkPreviewFolder.h"
#include "Pinwell/storage/LinkPreviewStore.h"
#include "bench/notch-model/NotchModelBench.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QThreadPool>
#include <benchmark/benchmark.h>

using namespace pinwell;
using namespace pinwell::bench;

namespace {

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A page's picture: bands of two colours, different for every site.
QByteArray pagePicture(int n)
{
    QImage image(640, 400, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 37) % 360, 60, 240));
    QPainter painter(&image);
    for (int x = 0; x < image.width(); x += 64)
        painter.fillRect(x, 0, 32, image.height(), QColor::fromHsv((n * 37 + 180) % 360, 200, 90));
    painter.end();
    return encoded(image, "JPEG");
}

QByteArray siteIcon()
{
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(QColor(40, 110, 220));
    return encoded(icon, "PNG");
}

// Notes, checklists, links and image files in turn, each link with a stored preview.
struct MixedCues {
    QList<Continuation> cues;
    QList<LinkPreviewSnapshot> previews;

    MixedCues()
    {
        cues = benchCues();
        const QByteArray icon = siteIcon();
        QList<QByteArray> pictures;
        for (int i = 0; i < 16; ++i)
            pictures.append(pagePicture(i));
        for (qsizetype i = 0; i < cues.size(); ++i) {
            Continuation& cue = cues[i];
            switch (i % 4) {
            case 1:
                cue.payload = ContinuationPayload::checklist(
                    {ChecklistItem{
                         QUuid::createUuid(), QStringLiteral("Draft %1").arg(i), true, {}},
                     ChecklistItem{QUuid::createUuid(), QStringLiteral("Review"), false, {}},
                     ChecklistItem{QUuid::createUuid(), QStringLiteral("Send"), false, {}}});
                break;
            case 2: {
                const QString url =
                    QStringLiteral("https://site%1.example.com/a/%2").arg(i % 16).arg(i);
                cue.payload = ContinuationPayload::link(url);
                LinkPreviewSnapshot preview;
                preview.cueID = cue.id;
                preview.originalURL = url;
                preview.capturedAt = cue.createdAt;
                preview.host = QStringLiteral("site%1.example.com").arg(i % 16);
                preview.title = QStringLiteral("Article %1 on the site").arg(i);
                preview.siteName = QStringLiteral("Site %1").arg(i % 16);
                preview.image = pictures[i % 16];
                preview.favicon = icon;
                previews.append(preview);
                break;
            }
            case 3:
                cue.payload =
                    ContinuationPayload::file(QStringLiteral("photo-%1.jpg").arg(i),
                                              QStringLiteral("/home/me/photo-%1.jpg").arg(i));
                break;
            default:
                break;
            }
        }
    }
};

struct MixedFiles {
    MixedCues mixed;
    CueFile cueFile{mixed.cues};
    QTemporaryDir previewDir;

    MixedFiles()
    {
        const LinkPreviewFolder folder(previewDir.path());
        for (const LinkPreviewSnapshot& preview : mixed.previews)
            if (!folder.save(preview))
                std::abort();
    }
};

MixedFiles& mixedFiles()
{
    static MixedFiles files;
    return files;
}

// A photo's thumbnail as the cache hands it over: made at once.
QImage photoThumbnail()
{
    QImage image(256, 170, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 60));
    QPainter(&image).fillRect(0, 110, 256, 60, QColor(60, 130, 70));
    return image;
}

struct MixedGrid {
    Bench bench{mixedFiles().cueFile.path};
    LinkPreviewStore previewStore{mixedFiles().previewDir.path()};
    CueFileThumbnailCache thumbnails{[](ContinuationPayload) -> QCoro::Task<ThumbnailResult> {
                                         co_return ThumbnailResult{photoThumbnail(), true};
                                     },
                                     bench.clock};
    DashboardRouter router;
    std::unique_ptr<DashboardView> view;
    CueGridView* grid = nullptr;

    MixedGrid()
    {
        auto services =
            test::controllerServices(bench.repository, *bench.preferences, bench.notifications,
                                     bench.content, bench.clock, bench.files);
        services.previewStore = &previewStore;
        bench.model = std::make_unique<NotchViewModel>(services);
        loadUntilPublished(*bench.model);
        DashboardView::Services dashboard{.model = bench.model->windowModel(),
                                          .preferences = *bench.preferences,
                                          .router = router,
                                          .language = bench.language,
                                          .clock = bench.clock,
                                          .timeZone = [] { return QTimeZone::utc(); }};
        dashboard.thumbnails = &thumbnails;
        view = std::make_unique<DashboardView>(dashboard);
        view->resize(1280, 800);
        view->show();
        view->grab();
        grid = view->findChild<CueGridView*>();
    }
    // Lets the pictures asked for arrive (decoded on worker threads).
    void settlePictures()
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 60) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThreadPool::globalInstance()->waitForDone(5);
        }
        QCoreApplication::processEvents();
    }
    int screenful() const { return grid->viewport()->height(); }
    QScrollBar* bar() const { return grid->verticalScrollBar(); }
};

// A frame of the grid scrolled by a screenful onto cards never shown before: their pictures are
// asked for and drawn when they come.
void gridScrollFrameNewCards(benchmark::State& state)
{
    MixedGrid grid;
    int step = 0;
    for (auto _ : state) {
        grid.bar()->setValue((++step * grid.screenful()) % std::max(grid.bar()->maximum(), 1));
        benchmark::DoNotOptimize(grid.grid->viewport()->grab());
        state.PauseTiming();
        grid.settlePictures();
        state.ResumeTiming();
    }
}
BENCHMARK(gridScrollFrameNewCards)->Unit(benchmark::kMillisecond)->Iterations(60);

// Scrolling on without a pause, a screenful a frame: each frame draws new cards and takes in the
// pictures that arrived since the last one, as the event loop hands them over between frames.
void gridScrollFrameContinuous(benchmark::State& state)
{
    MixedGrid grid;
    int step = 0;
    for (auto _ : state) {
        grid.bar()->setValue((++step * grid.screenful()) % std::max(grid.bar()->maximum(), 1));
        benchmark::DoNotOptimize(grid.grid->viewport()->grab());
        QCoreApplication::processEvents();
    }
}
BENCHMARK(gridScrollFrameContinuous)->Unit(benchmark::kMillisecond);

// A frame of the grid scrolled back and forth between two screenfuls whose pictures are there.
void gridScrollFrameLoadedCards(benchmark::State& state)
{
    MixedGrid grid;
    const int positions[] = {grid.screenful() * 10, grid.screenful() * 11};
    for (const int position : positions) {
        grid.bar()->setValue(position);
        grid.grid->viewport()->grab();
        grid.settlePictures();
    }
    int n = 0;
    for (auto _ : state) {
        grid.bar()->setValue(positions[n++ % 2]);
        benchmark::DoNotOptimize(grid.grid->viewport()->grab());
    }
}
BENCHMARK(gridScrollFrameLoadedCards)->Unit(benchmark::kMillisecond);

// One frame of a link card moving into its hover look: the picture, its blurred form fading in,
// the scrim and the title.
void hoveredLinkCardFrame(benchmark::State& state)
{
    MixedGrid grid;
    grid.grid->viewport()->grab();
    grid.settlePictures();
    const QRect cell = grid.grid->visualRect(grid.grid->model()->index(2, 0)); // a link
    QMouseEvent move(QEvent::MouseMove, QPointF(cell.center()),
                     grid.grid->viewport()->mapToGlobal(cell.center()), Qt::NoButton, Qt::NoButton,
                     {});
    QCoreApplication::sendEvent(grid.grid->viewport(), &move);
    grid.bench.clock.advance(std::chrono::milliseconds(80));
    for (auto _ : state)
        benchmark::DoNotOptimize(grid.grid->viewport()->grab(cell));
}
BENCHMARK(hoveredLinkCardFrame)->Unit(benchmark::kMicrosecond);

// An image file's card painted once its picture is in the cache.
void imageCardPaintedFromCache(benchmark::State& state)
{
    MixedGrid grid;
    grid.grid->viewport()->grab();
    grid.settlePictures();
    const QRect cell = grid.grid->visualRect(grid.grid->model()->index(3, 0)); // a photo
    for (auto _ : state)
        benchmark::DoNotOptimize(grid.grid->viewport()->grab(cell));
}
BENCHMARK(imageCardPaintedFromCache)->Unit(benchmark::kMicrosecond);

} // namespace
