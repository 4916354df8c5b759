// One queued update of a saved cue (Done, Later, a checklist step) with 10,000 cues in the file,
// from the call until the update and its follow-up have finished, against the repository's
// write of the same change alone.
#include "NotchModelBench.h"

#include <benchmark/benchmark.h>

using namespace pinwell;
using namespace pinwell::bench;

namespace {

// Made once: every cue gets a fresh identity when it is made.
const QList<Continuation>& cuesWithAChecklist()
{
    static const QList<Continuation> cues = [] {
        QList<Continuation> made = benchCues();
        ChecklistItem step;
        step.text = QStringLiteral("Pack the cables");
        made[1].payload = ContinuationPayload::checklist({step});
        return made;
    }();
    return cues;
}

CueFile& updateFile()
{
    static CueFile file(cuesWithAChecklist());
    return file;
}

// The repository's write of one changed cue, the reference for the queued updates.
void storageSave(benchmark::State& state)
{
    JSONContinuationRepository repository(updateFile().path, platform::Clock::system());
    Continuation cue = cuesWithAChecklist()[1];
    for (auto _ : state) {
        cue.updatedAt = QDateTime::currentDateTimeUtc();
        auto writing =
            repository.update(cue).then([](const StorageStatus& status) { return status.isOk(); });
        if (!QCoro::waitFor(std::move(writing)))
            state.SkipWithError("write failed");
    }
}
BENCHMARK(storageSave)->Unit(benchmark::kMillisecond);

void queuedUpdate(benchmark::State& state,
                  const std::function<void(NotchViewModel&, const Continuation&)>& update)
{
    Bench bench(updateFile().path);
    loadUntilPublished(*bench.model);
    settle(*bench.model);
    const Continuation* cue = nullptr;
    for (const Continuation& listed : bench.model->cues().continuations())
        if (listed.payload.as<ContinuationPayload::Checklist>())
            cue = &listed;
    if (!cue) {
        state.SkipWithError("no checklist listed");
        return;
    }
    const Continuation target = *cue;
    for (auto _ : state) {
        update(*bench.model, target);
        settle(*bench.model);
    }
    if (bench.model->cues().operationError())
        state.SkipWithError("the update failed");
}

void queuedDone(benchmark::State& state)
{
    queuedUpdate(state, [](NotchViewModel& model, const Continuation& cue) {
        model.cues().markDone(cue.id);
    });
}
BENCHMARK(queuedDone)->Unit(benchmark::kMillisecond);

void queuedLater(benchmark::State& state)
{
    queuedUpdate(state, [](NotchViewModel& model, const Continuation& cue) {
        model.cues().setAside(cue.id, QDateTime::fromSecsSinceEpoch(1'750'003'600, Qt::UTC));
    });
}
BENCHMARK(queuedLater)->Unit(benchmark::kMillisecond);

void queuedChecklistStep(benchmark::State& state)
{
    queuedUpdate(state, [](NotchViewModel& model, const Continuation& cue) {
        const auto* checklist = cue.payload.as<ContinuationPayload::Checklist>();
        model.cues().toggleChecklistItem(cue.id, checklist->items.first().id);
    });
}
BENCHMARK(queuedChecklistStep)->Unit(benchmark::kMillisecond);

} // namespace
