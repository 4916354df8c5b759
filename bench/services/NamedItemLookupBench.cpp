// The named-item lookup over a home folder of 100,000 files: how long until a background lookup
// answers (cold: the home folder is walked first; warm: the walked names are reused), and the
// longest time the main thread went without handling events meanwhile.
#include "Pinwell/language-engine/LeaveItThere.h"
#include "Pinwell/services/LeaveItThereItems.h"
#include "Platform/UserDefaults.h"
#include "Platform/linux/LinuxFileBookmarks.h"
#include "Platform/linux/XdgApplications.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <benchmark/benchmark.h>

using namespace pinwell;

namespace {

constexpr int filesPerFolder = 50;
const QString targetName = "Quarterly Forecast";

// 20 x 10 x 10 folders of 50 files each: 100,000 files, with one file named for the search.
const QTemporaryDir& homeFolder()
{
    static QTemporaryDir home;
    static bool made = false;
    if (made)
        return home;
    for (int a = 0; a < 20; ++a) {
        for (int b = 0; b < 10; ++b) {
            for (int c = 0; c < 10; ++c) {
                const QString folder =
                    home.filePath(QString("Area %1/Project %2/Part %3").arg(a).arg(b).arg(c));
                QDir().mkpath(folder);
                for (int f = 0; f < filesPerFolder; ++f) {
                    QFile file(folder +
                               QString("/note-%1-%2-%3-%4.txt").arg(a).arg(b).arg(c).arg(f));
                    file.open(QIODevice::WriteOnly);
                }
            }
        }
    }
    QFile target(home.filePath("Area 17/Project 3/Part 9/" + targetName + ".txt"));
    target.open(QIODevice::WriteOnly);
    for (int i = 0; i < 20; ++i) {
        QFile other(
            home.filePath(QString("Area %1/Project 5/%2 %3.txt").arg(i).arg(targetName).arg(i)));
        other.open(QIODevice::WriteOnly);
    }
    made = true;
    return home;
}

struct Measured {
    double answerMs = 0;
    double longestStallMs = 0;
    bool found = false;
};

// Asks in the background as the composer does, and keeps the main thread's event loop turning
// until the completion reports the answer.
Measured lookUp(LeaveItThereItems& items, const QString& name)
{
    std::atomic<bool> done = false;
    QElapsedTimer total;
    total.start();
    Measured measured;
    if (items.lookup(name, LeaveItThereItemKind::file, false, [&done] { done = true; }))
        done = true; // answered from the cache
    qint64 last = total.nsecsElapsed();
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const qint64 now = total.nsecsElapsed();
        measured.longestStallMs = std::max(measured.longestStallMs, (now - last) / 1e6);
        last = now;
    }
    measured.answerMs = total.nsecsElapsed() / 1e6;
    const auto answer = items.lookup(name, LeaveItThereItemKind::file, false, {});
    measured.found = answer && answer->kind() == LeaveItThereItemLookup::Kind::found;
    return measured;
}

std::unique_ptr<LeaveItThereItems> makeItems(platform::UserDefaults& defaults)
{
    qputenv("HOME", homeFolder().path().toUtf8());
    // The desktop's own backends, as the program passes them; kept for every finder made here.
    static platform::LinuxFileBookmarks files;
    static platform::XdgApplications applications;
    static platform::SystemClock clock;
    return LeaveItThereItems::makeStandard(
        [](const QString& name) { return LeaveItThere::normalizedApplicationName(name); }, defaults,
        files, applications, clock);
}

void report(benchmark::State& state, const Measured& m, double& stall)
{
    state.SetIterationTime(m.answerMs / 1000);
    stall = std::max(stall, m.longestStallMs);
    if (!m.found)
        state.SkipWithError("the file was not found");
}

} // namespace

static void lookupColdHomeFolder(benchmark::State& state)
{
    auto defaults = platform::UserDefaults::inMemory();
    double stall = 0;
    for (auto _ : state) {
        auto items = makeItems(*defaults); // walks the home folder anew
        report(state, lookUp(*items, targetName), stall);
    }
    state.counters["mainThreadLongestStallMs"] = stall;
}
BENCHMARK(lookupColdHomeFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

static void lookupWarmHomeFolder(benchmark::State& state)
{
    auto defaults = platform::UserDefaults::inMemory();
    auto items = makeItems(*defaults);
    lookUp(*items, targetName); // walk once
    double stall = 0;
    int counter = 0;
    for (auto _ : state) {
        // Another name each time, so that no cached answer is reused.
        const QString name = QString("%1 %2").arg(targetName).arg(counter++);
        report(state, lookUp(*items, name), stall);
    }
    state.counters["mainThreadLongestStallMs"] = stall;
}
BENCHMARK(lookupWarmHomeFolder)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    homeFolder();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
