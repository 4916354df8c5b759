#include "e2e/ComposerSession.h"
#include "support/e2e/PillDesktop.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <benchmark/benchmark.h>

using namespace pinwell::e2e;
using namespace std::chrono_literals;

// Typing into the note field of the real program's composer, with accessibility on (the AT-SPI
// bus and the program's bridge, as after getting started), at a note already 0, 2,000 and
// 10,000 characters long. The note names another place and a time, so the reminder, the
// leave-it-there reading, the place icon and the completion all have something to do. Keys are
// typed two ways: at a person's pace, one key every 100 to 200 ms (150 ms on average), where every
// key pays the program's whole work for a change of the note (each pause lets every deferred step
// run), and in bursts as fast as the X server takes them, where deferred steps run once for many
// keys. The program's CPU time from the first key until it has gone quiet again, less what it
// spends at rest, is divided by the keys. A note of 10,000 characters typed in one go shows
// whether the program keeps up.
//
// PINWELL_BEFORE names another build of the program (its build folder, or the program itself):
// each case then runs with it too, right after this build's, for figures side by side in one run.

namespace {

constexpr int keysPerBurst = 200;
// At a person's pace a batch takes 60 keys x 150 ms = 9 s.
constexpr int keysPerPacedBatch = 60;

QString noteOf(int length)
{
    QString note = QStringLiteral("when I open Firefox, check the invoices tomorrow at 9am");
    const QString more = QStringLiteral(" and then the receipts of the garden shop");
    while (note.size() < length)
        note += more;
    return note.left(length);
}

// CPU milliseconds per millisecond of the program, once it has settled.
double restingRate(qint64 pid, int milliseconds = 1000)
{
    const ProcessUsage before = processUsage(pid);
    QThread::msleep(quint64(milliseconds));
    return (processUsage(pid).cpuMilliseconds - before.cpuMilliseconds) / milliseconds;
}

// Types `text` `keysPerStep` keys at a time, waiting `gapAfter(step)` milliseconds between one
// step and the next; the steps keep to their schedule however long each takes to send.
bool typeOnSchedule(XInput& input, const QString& text, int keysPerStep,
                    const std::function<int(qsizetype)>& gapAfter)
{
    QElapsedTimer clock;
    clock.start();
    qint64 due = 0;
    for (qsizetype at = 0, step = 0; at < text.size(); at += keysPerStep, ++step) {
        if (clock.elapsed() < due)
            QThread::msleep(quint64(due - clock.elapsed()));
        if (!input.type(text.mid(at, keysPerStep)))
            return false;
        due += gapAfter(step);
    }
    return true;
}

// A person's keys come unevenly, one every 100 to 200 ms (150 ms on average).
int personsGap(qsizetype step)
{
    return 100 + int(step * 37 % 101);
}

// The program the cases run: this build's, or the one PINWELL_BEFORE names.
QString programOf(bool before)
{
    if (!before)
        return PrivateDesktop::pinwellBinary();
    const QString named = qEnvironmentVariable("PINWELL_BEFORE");
    return QFileInfo(named).isDir() ? named + QStringLiteral("/pinwell") : named;
}

// Longer than any rest the note form waits for before it reads the note (1 s for the longest
// notes), so that the reading the last key asks for is counted with the keys, not as rest.
constexpr int quietMs = 1200;

// Waits until the program spends (nearly) nothing for `quietMs`; false at the deadline.
bool waitUntilQuiet(qint64 pid, double restRate, std::chrono::seconds deadline = 300s)
{
    QElapsedTimer clock;
    clock.start();
    double last = processUsage(pid).cpuMilliseconds;
    while (clock.elapsed() < std::chrono::milliseconds(deadline).count()) {
        QThread::msleep(quietMs);
        const double now = processUsage(pid).cpuMilliseconds;
        if (now - last <= quietMs * restRate + 4)
            return true;
        last = now;
    }
    return false;
}

// Arguments: the note's length before typing, whether the keys come at a person's pace (else in
// a burst), and whether the build PINWELL_BEFORE names runs.
void BM_TypingIntoTheNote(benchmark::State& state)
{
    const int length = int(state.range(0));
    const bool paced = state.range(1) != 0;
    const int keysPerBatch = paced ? keysPerPacedBatch : keysPerBurst;
    ComposerSession s({.program = programOf(state.range(2) != 0)});
    if (!s.started) {
        state.SkipWithError("the program did not come up");
        return;
    }
    const auto field = s.openComposer();
    if (!field) {
        state.SkipWithError("no composer");
        return;
    }
    const qint64 pid = s.pinwell->pid();
    const QString typed =
        QStringLiteral("call the bank about the loan ").repeated(8).left(keysPerBatch);
    double cpuPerKey = 0;
    double restPerSecond = 0;
    double wallPerKey = 0;
    int batches = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString note = noteOf(length);
        if (!field->setText(note) ||
            !waitUntil([&] { return field->characterCount() == note.size(); }, 60s)) {
            state.SkipWithError("the note could not be set");
            return;
        }
        s.desktop.input().pressChord("ctrl+End");
        if (!waitUntilQuiet(pid, 0)) {
            state.SkipWithError("the program did not settle");
            return;
        }
        // At a person's pace the batch lasts seconds: the rest it is measured against is long
        // enough not to be one caret blink more or less.
        const double rest = restingRate(pid, paced ? 3000 : 1000);
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        const ProcessUsage before = processUsage(pid);
        const bool sent = paced ? typeOnSchedule(s.desktop.input(), typed, 1, personsGap)
                                : s.desktop.input().type(typed);
        if (!sent) {
            state.SkipWithError("cannot type");
            return;
        }
        const bool arrived =
            waitUntil([&] { return field->characterCount() == note.size() + typed.size(); }, 300s);
        const double wall = double(clock.nsecsElapsed()) / 1e6;
        if (!arrived || !waitUntilQuiet(pid, rest)) {
            state.SkipWithError("the keys did not all arrive");
            return;
        }
        const double spent = processUsage(pid).cpuMilliseconds - before.cpuMilliseconds;
        const double elapsed = double(clock.elapsed());
        // Rest is measured again once the keys are read: the smaller of the two, so that work
        // left over from setting the note (or a caret that blinks at rest but not while keys
        // come) is not taken from the keys' cost.
        const double resting = std::min(rest, restingRate(pid, paced ? 3000 : 1000));
        const double busy = spent - resting * elapsed;
        restPerSecond += resting * 1000;
        cpuPerKey += busy / keysPerBatch;
        wallPerKey += wall / keysPerBatch;
        ++batches;
        state.SetIterationTime(busy / keysPerBatch / 1000);
        if (const QString shown = field->text(); shown != note + typed) {
            const std::string why =
                ("a key was lost: the note ends \"" + shown.mid(note.size()) + "\"").toStdString();
            state.SkipWithError(why.c_str());
            return;
        }
    }
    state.counters["cpu_ms_per_key"] = cpuPerKey / batches;
    state.counters["arrival_ms_per_key"] = wallPerKey / batches;
    // What the open composer spends at rest (the caret blinking), left out of the keys' cost.
    state.counters["rest_cpu_ms_per_s"] = restPerSecond / batches;
    const std::string build = state.range(2) != 0 ? "before, " : "";
    state.SetLabel(build + (paced ? "a key every 100-200 ms" : "burst"));
}

// A note of 10,000 characters typed into the empty field in one go, as fast as the X server
// takes the keys and at 1,000 keys a second: how long the keys take to arrive, how long the
// program stays busy after the last one, its CPU time per key, and the lines its accessibility
// bridge writes about key events the accessibility registry did not answer within Qt's 100 ms
// (keys as fast as the X server takes them outrun the registry whatever the program does; a
// program that falls behind adds its own delay).
void BM_TypingALongNoteInOneGo(benchmark::State& state)
{
    const int pace = int(state.range(0));
    ComposerSession s;
    const auto field = s.started ? s.openComposer() : std::nullopt;
    if (!field) {
        state.SkipWithError("no composer");
        return;
    }
    const qint64 pid = s.pinwell->pid();
    const QString typed = noteOf(10000);
    for (auto _ : state) {
        const double rest = restingRate(pid);
        const ProcessUsage before = processUsage(pid);
        QElapsedTimer clock;
        clock.start();
        // At 1,000 keys a second: ten keys every 10 ms.
        const bool sent = pace == 0 ? s.desktop.input().type(typed)
                                    : typeOnSchedule(s.desktop.input(), typed, 10,
                                                     [pace](qsizetype) { return 10000 / pace; });
        if (!sent) {
            state.SkipWithError("cannot type");
            return;
        }
        const double typing = double(clock.elapsed());
        const bool arrived =
            waitUntil([&] { return field->characterCount() == typed.size(); }, 600s);
        const double arrival = double(clock.elapsed());
        if (!arrived || !waitUntilQuiet(pid, rest, 600s)) {
            state.SkipWithError("the keys did not all arrive");
            return;
        }
        const double quiet = double(clock.elapsed());
        const double busy =
            processUsage(pid).cpuMilliseconds - before.cpuMilliseconds - rest * quiet;
        state.SetIterationTime(quiet / 1000);
        state.counters["typing_s"] = typing / 1000;
        state.counters["all_arrived_s"] = arrival / 1000;
        state.counters["busy_after_last_key_s"] = (quiet - typing) / 1000;
        state.counters["cpu_ms_per_key"] = busy / double(typed.size());
        if (field->text() != typed)
            state.SkipWithError("a key was lost");
    }
    QFile log(s.pinwell->logFile());
    const QByteArray written = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    state.counters["key_event_errors"] = double(written.count("keyEventError"));
}

BENCHMARK(BM_TypingALongNoteInOneGo)
    ->Arg(0)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Each case with this build, then with the one PINWELL_BEFORE names, so that both see the same
// load.
const bool typingCasesRegistered = [] {
    const bool before = !qEnvironmentVariableIsEmpty("PINWELL_BEFORE");
    for (const int length : {0, 2000, 10000})
        for (const int paced : {1, 0})
            for (int build = 0; build <= (before ? 1 : 0); ++build)
                benchmark::RegisterBenchmark("BM_TypingIntoTheNote", BM_TypingIntoTheNote)
                    ->ArgNames({"length", "paced", "before"})
                    ->Args({length, paced, build})
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(3);
    return true;
}();

} // namespace
