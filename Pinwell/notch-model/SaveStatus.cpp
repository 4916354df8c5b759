/*
 * Keeps whether a save is running and which cue failed to save, emitting a signal only on a real
 * change. Retrying is left to the callback given at construction.
 */
#include "SaveStatus.h"

#include "Pinwell/notch-model/CueOperations.h"

#include <QPointer>

namespace pinwell {

SaveStatus::SaveStatus(CueOperations& cues, std::function<void()> retry, QObject* parent)
    : QObject(parent), m_cues(cues), m_retry(std::move(retry))
{
}

SaveStatus::~SaveStatus() = default;

void SaveStatus::setIsSaving(bool value)
{
    if (m_isSaving == value)
        return;
    m_isSaving = value;
    emit isSavingChanged();
}

void SaveStatus::setFailedSave(const std::optional<Continuation>& cue)
{
    if (m_failedSave == cue)
        return;
    m_failedSave = cue;
    emit failedSaveChanged();
}

std::function<void()> SaveStatus::retryFailedSaveAction()
{
    if (!m_failedSave)
        return {};
    // The returned action may outlive this object; the guarded pointer then turns it into a no-op.
    QPointer<SaveStatus> self(this);
    return [self] {
        if (self && self->m_retry)
            self->m_retry();
    };
}

void SaveStatus::discardFailedSave()
{
    // A running save keeps its failed cue and error untouched.
    if (m_isSaving)
        return;
    setFailedSave(std::nullopt);
    m_cues.setOperationError(std::nullopt);
}

} // namespace pinwell
