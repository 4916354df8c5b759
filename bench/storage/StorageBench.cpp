/*
 * Measures how much slower loading and saving a large cue file is than the bare Qt work
 * underneath. One fixture writes the file once through ContinuationStore, and the four benchmarks
 * share it: two go through JSONContinuationRepository and two are plain Qt baselines. The reporter
 * keeps the mean time of each benchmark by name, and after the table divides each repository time
 * by its baseline. Its lookups use the function names as strings, so renaming a benchmark means
 * changing them too.
 */
#include "Pinwell/storage/ContinuationStore.h"
#include "Pinwell/storage/JSONContinuationRepository.h"
#include "Platform/Clock.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

using namespace pinwell;

// 10,000 cues, each a 200-character note left on a page, against what QJsonDocument alone takes
// to parse the same file (load) or to serialise it and write it with QSaveFile (save).
namespace {

constexpr int cueCount = 10'000;

Continuation benchCue(int n)
{
    // Every call gives a new id, and the address, title and key all contain n, so cues made with
    // different numbers differ in each of these.
    Continuation cue;
    cue.id = QUuid::createUuid();
    cue.context.applicationId = "org.mozilla.firefox";
    cue.context.applicationName = "Firefox";
    cue.context.windowTitle = QString("Page %1 - Mozilla Firefox").arg(n);
    cue.context.urlString = QString("https://example.com/articles/%1?ref=home").arg(n);
    cue.context.displayIdentifier = "display-1";
    cue.context.createdAt = QDateTime::fromSecsSinceEpoch(1'740'000'000 + n, Qt::UTC);
    cue.context.lastSeenAt = cue.context.createdAt;
    cue.contextKey = QString("page::https://example.com/articles/%1").arg(n);
    cue.wakeScope = PinWellScope::page;
    QString text = QString("Cue %1: ").arg(n);
    while (text.size() < 200)
        text += "remember to read the rest of this article and write notes ";
    // The loop overshoots and this cuts back to exactly 200. For n = 7 the prefix has 7 characters
    // and each phrase 58, so three phrases give 181, a fourth gives 239, and 39 are cut.
    text.truncate(200);
    cue.payload = ContinuationPayload::note(text);
    cue.createdAt = QDateTime::fromSecsSinceEpoch(1'740'000'000 + n, Qt::UTC);
    return cue;
}

struct Fixture {
    // Must stay declared before path, which is initialised from it. The folder and its files are
    // removed when the fixture is destroyed.
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;

    Fixture() : path(dir.path() + "/continuations-v1.json")
    {
        QList<Continuation> cues;
        for (int i = 0; i < cueCount; ++i)
            cues.append(benchCue(i));
        ContinuationStore store(path, platform::Clock::system());
        if (!store.write(cues, {}))
            std::abort();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        // Kept in memory so that the parse baseline spends no time reading the disk.
        bytes = file.readAll();
    }
};

Fixture& fixture()
{
    // Built on the first call and then shared. The benchmarks call this before their timed loops,
    // so creating the 10,000 cues is not measured.
    static Fixture f;
    return f;
}

void loadCueFile(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // A new repository for each iteration, so that nothing an earlier load left in the object
        // can shorten this one.
        JSONContinuationRepository repository(f.path, platform::Clock::system());
        auto loaded = QCoro::waitFor(repository.loadContinuations().then(
            [](const StorageResult<QList<Continuation>>& r) { return r ? r.value().size() : -1; }));
        // A failed load yields -1, which can never equal cueCount, so errors and short reads both
        // end the run.
        if (loaded != cueCount)
            state.SkipWithError("load failed");
    }
    state.counters["bytes"] = double(f.bytes.size());
}
BENCHMARK(loadCueFile)->Unit(benchmark::kMillisecond);

void parseBaseline(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        const QJsonDocument document = QJsonDocument::fromJson(f.bytes);
        benchmark::DoNotOptimize(document.object().size());
    }
}
BENCHMARK(parseBaseline)->Unit(benchmark::kMillisecond);

void saveOneMoreCue(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString path = f.dir.path() + "/save.json";
    // QFile::copy does not overwrite an existing file. Removing the last copy lets each run of
    // this function start again from 10,000 cues, though every save then adds one.
    QFile::remove(path);
    QFile::copy(f.path, path);
    JSONContinuationRepository repository(path, platform::Clock::system());
    QCoro::waitFor(repository.loadContinuations().then([](auto) { return 0; }));
    // The fixture used 0 to 9,999, so numbering from 10,000 keeps each saved cue new and the
    // expected outcome an insertion.
    int n = cueCount;
    for (auto _ : state) {
        auto inserted = QCoro::waitFor(
            repository.save(benchCue(n++)).then([](const StorageResult<SaveOutcome>& r) {
                return r && r.value().kind == SaveOutcome::Kind::inserted;
            }));
        if (!inserted)
            state.SkipWithError("save failed");
    }
}
BENCHMARK(saveOneMoreCue)->Unit(benchmark::kMillisecond);

void serialiseAndWriteBaseline(benchmark::State& state)
{
    Fixture& f = fixture();
    // Parsed outside the loop, so only serialising, writing and committing are timed.
    const QJsonDocument document = QJsonDocument::fromJson(f.bytes);
    const QString path = f.dir.path() + "/baseline.json";
    for (auto _ : state) {
        QSaveFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(document.toJson(QJsonDocument::Indented));
        if (!file.commit())
            state.SkipWithError("write failed");
    }
}
BENCHMARK(serialiseAndWriteBaseline)->Unit(benchmark::kMillisecond);

// Prints the two ratios the storage is held to after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // The accumulated time covers all iterations, hence the division. A later run with the
            // same name replaces the earlier figure.
            if (run.iterations > 0)
                m_seconds[run.benchmark_name()] = run.real_accumulated_time / run.iterations;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        auto ratio = [&](const char* a, const char* b) {
            // Gives 0.00 when either benchmark did not run, for example because a filter left it
            // out. Otherwise 60 ms against 30 ms prints 2.00.
            return m_seconds.count(a) && m_seconds.count(b) ? m_seconds[a] / m_seconds[b] : 0.0;
        };
        std::printf("load ratio (repository load / QJsonDocument parse): %.2f\n",
                    ratio("loadCueFile", "parseBaseline"));
        std::printf("save ratio (repository save / QJsonDocument serialise + QSaveFile): %.2f\n",
                    ratio("saveOneMoreCue", "serialiseAndWriteBaseline"));
    }

private:
    std::map<std::string, double> m_seconds;
};

} // namespace

int main(int argc, char** argv)
{
    // Needed before any benchmark runs, because QCoro::waitFor spins a Qt event loop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
