#pragma once

#include "Pinwell/storage/ContinuationRepository.h"
#include "Platform/Actor.h"

namespace pinwell::platform {
class Clock;
}

namespace pinwell {

// A repository kept in memory only, for previews and tests: no file, no attachment checks and
// no recently deleted list. Calls run one at a time, like the file repository's.
class PreviewContinuationRepository final : public ContinuationRepository {
public:
    PreviewContinuationRepository(QList<Continuation> values, const platform::Clock& clock);
    ~PreviewContinuationRepository() override;

    QCoro::Task<StorageResult<QList<Continuation>>> loadContinuations() override;
    QCoro::Task<StorageResult<SaveOutcome>> save(Continuation cue) override;
    QCoro::Task<StorageStatus> update(Continuation cue) override;
    QCoro::Task<StorageStatus> deleteContinuation(QUuid id) override;
    QCoro::Task<StorageStatus> removeAll() override;

private:
    struct State {
        QList<Continuation> values;
        const platform::Clock* clock;
    };
    State m_state;
    platform::Actor m_actor;
};

} // namespace pinwell
