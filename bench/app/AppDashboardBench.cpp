#include "bench/app/ProcessFigures.h"
#include "e2e/AppShellFixtures.h"
#include "support/e2e/PrivateDesktop.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <csignal>

using namespace pinwell::bench;
using namespace pinwell::e2e;
using namespace std::chrono_literals;

namespace {

// One search run: three searches typed and erased, 40 keys.
const QStringList searchRun = [] {
    QStringList keys;
    for (const QString& word :
         {QStringLiteral("pricing"), QStringLiteral("note 12"), QStringLiteral("review")}) {
        for (const QChar c : word)
            keys << (c == u' ' ? QStringLiteral("space") : QString(c));
        for (qsizetype i = 0; i < word.size(); ++i)
            keys << QStringLiteral("BackSpace");
    }
    return keys;
}();

void pause(std::chrono::milliseconds time)
{
    waitUntil([] { return false; }, time);
}

// Types one search run into the focused field, a key every 150 ms, and answers the program's
// CPU time per key, in milliseconds, once the last key has had a second.
std::optional<double> typeSearchRun(PrivateDesktop& desktop, qint64 pid)
{
    const auto before = runningThreadsCpuSeconds(pid);
    for (const QString& key : searchRun) {
        if (!desktop.input().pressChord(key))
            return std::nullopt;
        pause(150ms);
    }
    pause(1s);
    const auto after = runningThreadsCpuSeconds(pid);
    if (!before || !after)
        return std::nullopt;
    return 1000.0 * (*after - *before) / double(searchRun.size());
}

// One start of `program` with the dashboard searched; false when the figures could not be taken.
bool measureSearch(benchmark::State& state, PrivateDesktop& desktop, const MeasuredProgram& program,
                   int cues)
{
    ServiceProcess& pinwell = desktop.launch(QStringLiteral("pinwell"), program.path);
    const qint64 pid = pinwell.pid();
    const bool loaded = waitUntil(
        [&] {
            const auto shown = snapshotCues(desktop.home());
            return shown && !shown->isEmpty();
        },
        60s);
    pause(2s);
    const auto started = residentKilobytes(pid);
    const bool opened =
        loaded && desktop.runPinwell({"pinwell://search"}).end == ProcessEnd::exited(0);
    const auto application =
        opened ? desktop.accessibility().waitForApplication(pid) : std::nullopt;
    const auto window =
        application ? application->waitForWindow("Pinwell Dashboard", 30s) : std::nullopt;
    if (!started || !window) {
        state.SkipWithError("the dashboard did not open");
        return false;
    }
    pause(2s);
    const auto open = residentKilobytes(pid);
    // The program's own CPU time meanwhile, without keys, over as long as a search run.
    const auto idleBefore = runningThreadsCpuSeconds(pid);
    pause(150ms * searchRun.size() + 1s);
    const auto idleAfter = runningThreadsCpuSeconds(pid);
    QElapsedTimer typing;
    typing.start();
    QList<double> perKey;
    for (int run = 0; run < 3; ++run) {
        const auto cpu = typeSearchRun(desktop, pid);
        if (!cpu) {
            state.SkipWithError("a key could not be typed");
            return false;
        }
        perKey << *cpu;
    }
    if (program.suffix.empty())
        state.SetIterationTime(typing.nsecsElapsed() / 1e9);
    pause(1s);
    const auto searched = residentKilobytes(pid);
    // The keys reached the search field: the pricing notes are found.
    desktop.input().type(QStringLiteral("pricing"));
    const int pricing = (cues + 49) / 50;
    const auto found = window->waitFor(
        "label", pricing == 1 ? QStringLiteral("1 cue") : QStringLiteral("%1 cues").arg(pricing),
        30s);
    pinwell.sendSignal(SIGTERM);
    pinwell.waitForEnd(10s);
    if (!open || !searched || !found) {
        state.SkipWithError("the search did not reach the dashboard");
        return false;
    }
    std::sort(perKey.begin(), perKey.end());
    const auto counter = [&](const std::string& name, double value) {
        state.counters[name + program.suffix] = value;
    };
    counter("resident_MB_started", *started / 1024.0);
    counter("resident_MB_dashboard", *open / 1024.0);
    counter("resident_MB_searched", *searched / 1024.0);
    counter("cpu_ms_per_key", perKey[1]);
    if (idleBefore && idleAfter)
        counter("idle_cpu_ms_per_key_time",
                1000.0 * (*idleAfter - *idleBefore) / double(searchRun.size()));
    return true;
}

} // namespace

// The real program with `cues` cues of every kind (one note in fifty about pricing): its
// resident memory once the cues are loaded, with the dashboard open on its search field, and
// after three search runs; and its CPU time per keystroke in the search field (40 keys typed
// 150 ms apart, the median of the three runs). With PINWELL_BEFORE the other build is measured
// too, in turn, and its counters end in "_before".
static void BM_DashboardSearch(benchmark::State& state)
{
    const int cues = int(state.range(0));
    PrivateDesktop desktop;
    if (!desktop.start()) {
        state.SkipWithError("the desktop did not start");
        return;
    }
    writeFinishedOnboarding(desktop.home());
    writeManyCues(desktop.home(), cues);
    const QList<MeasuredProgram> programs = measuredPrograms(QStringLiteral(PINWELL_BINARY));
    for (auto _ : state) {
        for (const MeasuredProgram& program : programs) {
            QFile::remove(desktop.home().integrationSnapshot());
            if (!measureSearch(state, desktop, program, cues))
                return;
        }
    }
}

BENCHMARK(BM_DashboardSearch)
    ->ArgName("cues")
    ->Arg(11)
    ->Arg(1'000)
    ->Arg(10'000)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
