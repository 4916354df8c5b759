#include "PreviewContinuationRepository.h"

#include "Pinwell/storage/ContinuationDuplicates.h"
#include "Platform/Clock.h"

namespace pinwell {

using platform::fail;
using platform::ok;

PreviewContinuationRepository::PreviewContinuationRepository(QList<Continuation> values,
                                                             const platform::Clock& clock)
    : m_state{std::move(values), &clock}
{
}

PreviewContinuationRepository::~PreviewContinuationRepository() = default;

QCoro::Task<StorageResult<QList<Continuation>>> PreviewContinuationRepository::loadContinuations()
{
    return m_actor.run(
        [state = &m_state]() -> StorageResult<QList<Continuation>> { return ok(state->values); });
}

QCoro::Task<StorageResult<SaveOutcome>> PreviewContinuationRepository::save(Continuation cue)
{
    return m_actor.run([state = &m_state, cue = std::move(cue)]() -> StorageResult<SaveOutcome> {
        auto duplicate = duplicates::findDuplicate(cue, state->values, state->clock->now());
        if (!duplicate)
            return fail(StorageError(duplicate.error()));
        if (duplicate.value())
            return ok(SaveOutcome::duplicate(*duplicate.value()));
        state->values.append(cue);
        return ok(SaveOutcome::inserted(cue));
    });
}

QCoro::Task<StorageStatus> PreviewContinuationRepository::update(Continuation cue)
{
    return m_actor.run([state = &m_state, cue = std::move(cue)]() -> StorageStatus {
        for (Continuation& stored : state->values) {
            if (stored.id == cue.id) {
                stored = cue;
                return ok();
            }
        }
        return fail(StorageError(RepositoryError::continuationNotFound(cue.id)));
    });
}

QCoro::Task<StorageStatus> PreviewContinuationRepository::deleteContinuation(QUuid id)
{
    return m_actor.run([state = &m_state, id]() -> StorageStatus {
        state->values.removeIf([&](const Continuation& c) { return c.id == id; });
        return ok();
    });
}

QCoro::Task<StorageStatus> PreviewContinuationRepository::removeAll()
{
    return m_actor.run([state = &m_state]() -> StorageStatus {
        state->values.clear();
        return ok();
    });
}

} // namespace pinwell
