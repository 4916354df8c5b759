#include "Pinwell/model/ContextKeys.h"
#include "Pinwell/storage/ContinuationStore.h"
#include "Platform/UserDefaults.h"
#include "bench/app/ProcessFigures.h"
#include "bench/e2e/CrowdedCueFile.h"
#include "support/e2e/FileReplacements.h"
#include "support/e2e/PrivateDesktop.h"

#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>
#include <csignal>
#include <unistd.h>

using namespace pinwell;
using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

int returnedCount(const QString& cueFile)
{
    const QJsonDocument document = QJsonDocument::fromJson(PinwellHome::read(cueFile));
    int returned = 0;
    for (const QJsonValue& cue : document.object().value("continuations").toArray())
        returned += cue.toObject().contains("returnedAt") ? 1 : 0;
    return returned;
}

} // namespace

// The start with a number of cues, some of them waiting at the window in front: from the launch
// until the cues are loaded and every waiting cue's return is recorded, the writes of the cue
// file and the CPU time the program spent (counters "writes" and "cpu_seconds"; the time is the
// wall-clock time), and its CPU time once it has gone quiet ("settled_cpu_seconds"). Three loads
// split the figure: a handful of cues (the program's own start), 10,000 cues none of them waiting
// (their load), and 10,000 with 474 waiting (the catch-up review and its write on top).
static void BM_StartWithManyCuesAndManyWaiting(benchmark::State& state)
{
    PrivateDesktop desktop;
    if (!desktop.start({.trayHost = false, .accessibility = false})) {
        state.SkipWithError("the desktop did not start");
        return;
    }
    const PinwellHome& home = desktop.home();
    {
        auto defaults = platform::UserDefaults::openFile(home.settingsFile());
        defaults->setBool("hasCompletedOnboarding", true);
        defaults->setBool("sandbox.whatsNew.leaveItThere.seen", true);
    }
    desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes");
    // The place the program reads for that window, learnt from a note left there.
    ServiceProcess& first = desktop.launchPinwell();
    waitUntil([&] {
        return desktop.sessionBus().interface()->isServiceRegistered("org.pinwell.Pinwell");
    });
    desktop.runPinwell({QStringLiteral("pinwell://leave?text=probe")}, 60s);
    std::optional<PinwellContext> place;
    waitUntil(
        [&] {
            const auto contents = ContinuationStore::decode(PinwellHome::read(home.cueFile()));
            if (contents && !contents.value().cues.isEmpty())
                place = contents.value().cues.first().context;
            return place.has_value();
        },
        60s);
    first.stop();
    if (!place) {
        state.SkipWithError("no note was left at the terminal");
        return;
    }
    const int total = int(state.range(0));
    const int waiting = int(state.range(1));
    const QByteArray file = bench::crowdedFile(*place, total, waiting);
    double writes = 0;
    double cpu = 0;
    double settled = 0;
    for (auto _ : state) {
        PinwellHome::write(home.cueFile(), file);
        QFile::remove(home.integrationSnapshot());
        ReplacementCounter counter(home.cueFile());
        QElapsedTimer timer;
        timer.start();
        ServiceProcess& pinwell = desktop.launchPinwell();
        // Loaded (the integration snapshot follows the first load) and every return recorded.
        if (!waitUntil(
                [&] {
                    return QFile::exists(home.integrationSnapshot()) &&
                           returnedCount(home.cueFile()) == waiting;
                },
                600s)) {
            state.SkipWithError("the waiting cues' returns were not all recorded");
            return;
        }
        state.SetIterationTime(double(timer.elapsed()) / 1000.0);
        writes += counter.count();
        cpu += bench::cpuSeconds(pinwell.pid()).value_or(0);
        settled += bench::settledCpuSeconds(pinwell.pid()).value_or(0);
        pinwell.stop();
    }
    state.counters["writes"] = benchmark::Counter(writes, benchmark::Counter::kAvgIterations);
    state.counters["cpu_seconds"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["settled_cpu_seconds"] =
        benchmark::Counter(settled, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartWithManyCuesAndManyWaiting)
    ->ArgNames({"cues", "waiting"})
    ->Args({10, 0})
    ->Args({10'000, 0})
    ->Args({10'000, 474})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
