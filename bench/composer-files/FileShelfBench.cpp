#include "ComposerTestModel.h"
#include "Pinwell/composer/FileCard.h"
#include "Pinwell/composer/FileFacts.h"
#include "Pinwell/composer/FileShelfView.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/storage/FileShelfStore.h"
#include "composer/FileWorkers.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace pinwell;
using namespace pinwell::test::composer;

namespace {

// A full shelf of 100 files over the fake file system, the controller opened at an editor.
struct FullShelf {
    FullShelf()
    {
        QList<QUrl> urls;
        for (int i = 0; i < FileShelfStore::maxItems; ++i) {
            const QString path = QStringLiteral("/home/ada/Documents/file %1.txt").arg(i);
            t.files.putFile(path, 1000 + quint64(i));
            urls.append(QUrl::fromLocalFile(path));
        }
        shelf.add(urls);
        t.model->drafts().attachFileShelfStore(&shelf);
        t.model->openComposer(editorPlace(), false);
        t.settle();
    }
    ~FullShelf()
    {
        while (!facts.isIdle())
            QCoreApplication::processEvents();
    }

    ComposerTestModel t;
    QTemporaryDir folder;
    FileShelfStore shelf{folder.filePath("file-shelf.json"), bookmarksOn(t.files)};
    std::unique_ptr<platform::UserDefaults> defaults = platform::UserDefaults::inMemory();
    LanguageStore language{*defaults};
    FileFacts facts{t.files, t.clock};
};

// The shelf built and drawn once with 100 items: the main thread's work between the click on
// "File shelf" and the first frame (the lazy grid draws only the tiles in view).
void openingAFullShelf(benchmark::State& state)
{
    FullShelf full;
    full.t.model->drafts().setFileShelfViewportHeight(312);
    for (auto _ : state) {
        FileShelfView view(full.language, full.shelf, *full.t.model, full.facts);
        view.resize(476, 380);
        view.show();
        const QImage frame = view.grab().toImage();
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        while (!full.facts.isIdle())
            QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(openingAFullShelf)->Unit(benchmark::kMillisecond);

// Reading one file's card on a worker (what the main thread never waits for).
void readingAFileCard(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("report.pdf");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("%PDF-1.4\n");
    file.close();
    platform::FakeFileBookmarks files;
    for (auto _ : state) {
        const FileCard card = FileCard::read(QUrl::fromLocalFile(path), files, QLocale::c());
        benchmark::DoNotOptimize(card.kind);
    }
}
BENCHMARK(readingAFileCard)->Unit(benchmark::kMicrosecond);

} // namespace
