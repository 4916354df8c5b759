#pragma once

#include "Pinwell/model/Continuation.h"

#include <QObject>
#include <functional>
#include <optional>

namespace pinwell {

class CueOperations;

// Whether the composer is writing a cue now, and the cue whose write failed, kept for Retry.
// The windows show that failure beside the cue operations' error, with Retry and Discard. Main
// thread only.
class SaveStatus : public QObject {
    Q_OBJECT

    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
    Q_PROPERTY(
        std::optional<pinwell::Continuation> failedSave READ failedSave NOTIFY failedSaveChanged)

public:
    // `retry` writes the kept cue again; the cue operations hold the error that goes with it.
    SaveStatus(CueOperations& cues, std::function<void()> retry, QObject* parent = nullptr);
    ~SaveStatus() override;

    bool isSaving() const { return m_isSaving; }
    void setIsSaving(bool value);
    const std::optional<Continuation>& failedSave() const { return m_failedSave; }
    void setFailedSave(const std::optional<Continuation>& cue);

    // None while no failed save waits; the action holds the status weakly.
    std::function<void()> retryFailedSaveAction();
    // The error banners' discard: forgets the failed save and its error when no save runs.
    void discardFailedSave();

signals:
    void isSavingChanged();
    void failedSaveChanged();

private:
    CueOperations& m_cues;
    std::function<void()> m_retry;
    bool m_isSaving = false;
    std::optional<Continuation> m_failedSave;
};

} // namespace pinwell
