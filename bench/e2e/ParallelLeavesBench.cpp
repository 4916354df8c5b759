#include "Pinwell/storage/ContinuationStore.h"
#include "bench/app/ProcessFigures.h"
#include "bench/e2e/CrowdedCueFile.h"
#include "e2e/AppShellFixtures.h"
#include "support/e2e/FileReplacements.h"
#include "support/e2e/PrivateDesktop.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace pinwell;
using namespace pinwell::e2e;
using namespace std::chrono_literals;

extern char** environ;

namespace {

double seconds(const timeval& time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

// How many stored cues hold each note text.
QHash<QString, int> storedNotes(const QString& cueFile)
{
    QHash<QString, int> notes;
    const auto contents = ContinuationStore::decode(PinwellHome::read(cueFile));
    if (!contents)
        return notes;
    for (const Continuation& cue : contents.value().cues) {
        if (const auto* note = cue.payload.as<ContinuationPayload::Note>())
            ++notes[note->text];
    }
    return notes;
}

// One sender: a later start of the program with one note to leave.
struct Sender {
    QString text;
    double wait = 0;    // seconds from its start to its end
    double cpu = 0;     // its own CPU time, user and system
    int status = -1;    // its exit status; -1 when it was stopped at the deadline
    QByteArray output;  // what it wrote to standard error
    qint64 endedAt = 0; // when it ended, in milliseconds of the burst's clock
};

// Starts `program` with `argument` in `environment` and waits for it to end, at most `deadline`.
Sender runSender(const QByteArray& program, const QString& text,
                 const std::vector<QByteArray>& environment, std::chrono::seconds deadline,
                 const QString& outputFile, const QElapsedTimer& burst)
{
    Sender sender;
    sender.text = text;
    const QByteArray argument = "pinwell://leave?text=" + QUrl::toPercentEncoding(text);
    std::vector<char*> argv{const_cast<char*>(program.constData()),
                            const_cast<char*>(argument.constData()), nullptr};
    std::vector<char*> envp;
    for (const QByteArray& entry : environment)
        envp.push_back(const_cast<char*>(entry.constData()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray output = QFile::encodeName(outputFile);
    posix_spawn_file_actions_addopen(&actions, 2, output.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return sender;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t ended = ::wait4(pid, &status, WNOHANG, &usage);
        if (ended == pid)
            break;
        if (timer.elapsed() > std::chrono::milliseconds(deadline).count()) {
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
            status = -1;
            break;
        }
        std::this_thread::sleep_for(2ms);
    }
    sender.wait = double(timer.nsecsElapsed()) / 1e9;
    sender.endedAt = burst.elapsed();
    sender.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    sender.status = status == -1 ? -1 : (WIFEXITED(status) ? WEXITSTATUS(status) : 128);
    sender.output = PinwellHome::read(outputFile);
    return sender;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = std::size_t(fraction * double(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

} // namespace

// Notes left by scripts in a burst: `senders` notes, each by a later start of the program of its
// own (`pinwell 'pinwell://leave?text=…'`), `parallel` of them at a time, handed to the running
// program that holds 10,000 cues. The time is the wall-clock time of the whole burst; the counters
// are each sender's wait from its start to its end (p50, p90, max, in seconds), how many were
// answered (ended by themselves, without a deadline of 120 s), how many ended with status 0 and 1,
// the writes of the cue file, the running program's CPU time per hand-over and each sender's own,
// and the faults: notes stored more than once, a status 0 for a note not stored (in the end, or
// yet when its sender ended), a status 1 for a note that was. PINWELL_BENCH_PROGRAM runs another
// build of the program (an earlier one, for figures side by side).
static void BM_LeavesFromParallelSenders(benchmark::State& state)
{
    const int total = int(state.range(0));
    const int parallel = int(state.range(1));
    const int cueCount = int(state.range(2));
    const QByteArray program = qEnvironmentVariableIsSet("PINWELL_BENCH_PROGRAM")
                                   ? qgetenv("PINWELL_BENCH_PROGRAM")
                                   : QByteArray(PINWELL_BINARY);
    PrivateDesktop desktop;
    if (!desktop.start({.trayHost = false})) {
        state.SkipWithError("the desktop did not start");
        return;
    }
    const PinwellHome& home = desktop.home();
    writeFinishedOnboarding(home);
    desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes");
    std::vector<QByteArray> environment;
    for (const QString& entry : desktop.environment().toStringList())
        environment.push_back(entry.toLocal8Bit());

    for (auto _ : state) {
        PinwellHome::write(home.cueFile(), bench::crowdedFile({}, cueCount, 0));
        QFile::remove(home.integrationSnapshot());
        ServiceProcess& pinwell =
            desktop.launch(QStringLiteral("pinwell"), QString::fromLocal8Bit(program));
        if (!waitUntil([&] { return QFile::exists(home.integrationSnapshot()); }, 300s)) {
            state.SkipWithError("the running program did not load its cues");
            return;
        }
        ReplacementCounter counter(home.cueFile());
        const double cpuBefore = bench::cpuSeconds(pinwell.pid()).value_or(0);
        std::atomic<int> next = 0;
        std::mutex lock;
        std::vector<Sender> senders;
        QElapsedTimer timer;
        timer.start();
        // When the cue file was last read without each note: a sender that ended with status 0
        // before then was told its note was saved before it was.
        std::atomic<bool> burstOver = false;
        QHash<QString, qint64> absentAt;
        std::thread watcher([&] {
            QSet<QString> seen;
            while (!burstOver) {
                const qint64 readAt = timer.elapsed();
                const QHash<QString, int> now = storedNotes(home.cueFile());
                for (int n = 0; n < total; ++n) {
                    const QString text = QStringLiteral("Burst note %1").arg(n);
                    if (seen.contains(text))
                        continue;
                    if (now.contains(text))
                        seen.insert(text);
                    else
                        absentAt.insert(text, readAt);
                }
                std::this_thread::sleep_for(250ms);
            }
        });
        std::vector<std::thread> workers;
        for (int w = 0; w < parallel; ++w) {
            workers.emplace_back([&, w] {
                const QString output = desktop.folder() + QStringLiteral("/sender-%1.err").arg(w);
                for (int n = next++; n < total; n = next++) {
                    Sender sender = runSender(program, QStringLiteral("Burst note %1").arg(n),
                                              environment, 120s, output, timer);
                    const std::lock_guard guard(lock);
                    senders.push_back(std::move(sender));
                }
            });
        }
        for (std::thread& worker : workers)
            worker.join();
        state.SetIterationTime(double(timer.elapsed()) / 1000.0);
        burstOver = true;
        watcher.join();
        // The running program goes on with what it took: its figures once the cue file has not
        // changed for five seconds.
        QHash<QString, int> stored = storedNotes(home.cueFile());
        QElapsedTimer still;
        still.start();
        while (still.elapsed() < 5'000 && timer.elapsed() < 900'000) {
            QThread::msleep(250);
            QHash<QString, int> now = storedNotes(home.cueFile());
            if (now != stored) {
                stored = std::move(now);
                still.restart();
            }
        }
        const double cpuAfter = bench::cpuSeconds(pinwell.pid()).value_or(0);
        std::vector<double> waits;
        double senderCpu = 0;
        int answered = 0, saved = 0, refused = 0, twice = 0, falseSaved = 0, falseRefused = 0;
        int savedEarly = 0;
        QHash<QByteArray, int> messages;
        for (const Sender& sender : senders) {
            waits.push_back(sender.wait);
            senderCpu += sender.cpu;
            answered += sender.status >= 0 ? 1 : 0;
            saved += sender.status == 0 ? 1 : 0;
            refused += sender.status == 1 ? 1 : 0;
            const int copies = stored.value(sender.text);
            twice += copies > 1 ? 1 : 0;
            falseSaved += sender.status == 0 && copies == 0 ? 1 : 0;
            savedEarly +=
                sender.status == 0 && sender.endedAt < absentAt.value(sender.text, -1) ? 1 : 0;
            falseRefused += sender.status != 0 && copies > 0 ? 1 : 0;
            if (!sender.output.isEmpty())
                ++messages[sender.output.trimmed()];
        }
        for (auto it = messages.cbegin(); it != messages.cend(); ++it)
            std::printf("  %d senders said: %s\n", it.value(), it.key().constData());
        state.counters["p50_wait_s"] = percentile(waits, 0.5);
        state.counters["p90_wait_s"] = percentile(waits, 0.9);
        state.counters["max_wait_s"] = percentile(waits, 1.0);
        state.counters["answered"] = answered;
        state.counters["status_0"] = saved;
        state.counters["status_1"] = refused;
        state.counters["cue_file_writes"] = counter.count();
        state.counters["running_cpu_ms_per_handover"] = 1000.0 * (cpuAfter - cpuBefore) / total;
        state.counters["sender_cpu_ms"] = 1000.0 * senderCpu / total;
        state.counters["stored_twice"] = twice;
        state.counters["status_0_not_stored"] = falseSaved;
        state.counters["status_0_before_stored"] = savedEarly;
        state.counters["status_1_stored"] = falseRefused;
        state.counters["shown_notifications"] = double(desktop.notifications().shownSoFar().size());
        pinwell.stop();
    }
}
BENCHMARK(BM_LeavesFromParallelSenders)
    ->ArgNames({"senders", "parallel", "cues"})
    ->Args({2000, 20, 10'000})
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
