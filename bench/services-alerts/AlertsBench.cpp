/*
 * Times bringing a list of note reminders in line with a notification center. The cues, the fake
 * clock and the time passed to the service all derive from one fixed instant, so which reminders
 * are due does not shift between runs. Two benchmarks reconcile once before the loop and then
 * repeat the same call; the third gives each iteration a new center and service.
 */
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/services/PinwellNotificationService.h"
#include "Pinwell/services/SystemReminderTransport.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeNotificationCenter.h"
#include "Platform/fake/FakeNotificationServer.h"
#include "Platform/linux/FreedesktopNotificationCenter.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace pinwell;
using namespace pinwell::platform;

namespace {

const QDateTime start(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);

// `count` open note cues with reminders: four in five still to come, one in five already due.
QList<Continuation> openReminders(int count)
{
    QList<Continuation> cues;
    for (int i = 0; i < count; ++i) {
        Continuation cue;
        // i in hexadecimal, padded to the eight digits of the first UUID group, gives each cue a
        // distinct, repeatable id: cue 255 starts with 000000ff.
        cue.id = QUuid::fromString(
            QStringLiteral("%1-0000-4000-8000-000000000000").arg(i, 8, 16, QLatin1Char('0')));
        cue.payload = ContinuationPayload::note(QStringLiteral("Reminder number %1").arg(i));
        cue.createdAt = start.addDays(-1);
        // Cue 0 was due one minute before start and cue 5 six minutes before; cue 1 follows 637
        // seconds after it. With 1000 cues the oldest is cue 995, 59760 seconds back and still
        // later than its creation a day before start. From cue 1440 the due ones would precede
        // their creation.
        const qint64 offset = i % 5 == 0 ? -60 * (i + 1) : 600 + 37 * i;
        cue.noteReminderAt = start.addSecs(offset);
        cues.append(cue);
    }
    return cues;
}

ReminderReport reconcile(PinwellNotificationService& service, const QList<Continuation>& cues)
{
    return QCoro::waitFor(service.reconcileReminders(cues, true, start));
}

} // namespace

// The periodic refresh: every reminder already has its request, so nothing is sent.
static void reconcileUnchanged(benchmark::State& state)
{
    FakeClock clock(start);
    FakeNotificationCenter center;
    auto defaults = UserDefaults::inMemory();
    const LanguageStore language(*defaults);
    PinwellNotificationService service(std::make_unique<SystemReminderTransport>(center), center,
                                       *defaults, clock, language);
    const auto cues = openReminders(int(state.range(0)));
    reconcile(service, cues);
    for (auto _ : state)
        benchmark::DoNotOptimize(reconcile(service, cues));
}
BENCHMARK(reconcileUnchanged)->Arg(1000)->Unit(benchmark::kMillisecond);

// The first reconciliation: every request is built and added.
static void reconcileFromScratch(benchmark::State& state)
{
    FakeClock clock(start);
    auto defaults = UserDefaults::inMemory();
    const LanguageStore language(*defaults);
    const auto cues = openReminders(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // A center kept from the previous iteration would already hold the requests, so a new one
        // is made while the timer is paused.
        FakeNotificationCenter center;
        PinwellNotificationService service(std::make_unique<SystemReminderTransport>(center),
                                           center, *defaults, clock, language);
        state.ResumeTiming();
        benchmark::DoNotOptimize(reconcile(service, cues));
    }
}
BENCHMARK(reconcileFromScratch)->Arg(1000)->Unit(benchmark::kMillisecond);

// The periodic refresh over the program's own notification center and its store.
static void reconcileUnchangedOverTheCenter(benchmark::State& state)
{
    // Declared before the center so that it is destroyed after it: the directory holds the
    // center's file and is deleted with this object.
    QTemporaryDir dir;
    FakeClock clock(start);
    auto server = std::make_shared<FakeNotificationServer>();
    FreedesktopNotificationCenter center(server, clock, dir.filePath("Notifications.json"));
    auto defaults = UserDefaults::inMemory();
    const LanguageStore language(*defaults);
    PinwellNotificationService service(std::make_unique<SystemReminderTransport>(center), center,
                                       *defaults, clock, language);
    const auto cues = openReminders(int(state.range(0)));
    reconcile(service, cues);
    for (auto _ : state)
        benchmark::DoNotOptimize(reconcile(service, cues));
}
BENCHMARK(reconcileUnchangedOverTheCenter)->Arg(1000)->Unit(benchmark::kMillisecond);
