#pragma once

#include "Pinwell/notch-model/PublishedValue.h"

#include "Pinwell/languages/LocalizedMessage.h"
#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/DeletionCountdown.h"
#include "Pinwell/notch-model/DelayedAction.h"
#include "Pinwell/notch-model/NotchModelTypes.h"
#include "Pinwell/notch-model/TaskChain.h"
#include "Pinwell/services/CueContentAccessService.h"
#include "Pinwell/services/PinwellNotificationScheduling.h"
#include "Pinwell/storage/ContinuationRepository.h"
#include "Pinwell/storage/LinkPreviewStoring.h"
#include "Platform/Clock.h"
#include "Platform/Result.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>
#include <set>

namespace pinwell {

class CueFollowUps;
class PinwellPreferences;
class ReminderReconciling;

// Every command on saved cues: the mutation chain (the only path to the cue repository), the
// busy marks, updates, opening what a cue points at, deletion, Undo, Recently Deleted and the
// backup restore, with the lists the windows show. What follows in the pill goes through
// CueFollowUps. Main thread only.
//
// Messages in `operationError` are kept as catalog keys (LocalizedMessage): each view looks
// them up when it shows them, and again when the language changes.
class CueOperations : public QObject {
    Q_OBJECT

    Q_PROPERTY(
        QList<pinwell::Continuation> continuations READ continuations NOTIFY continuationsChanged)
    Q_PROPERTY(QList<pinwell::RecentlyDeletedCue> recentlyDeletedCues READ recentlyDeletedCues
                   NOTIFY recentlyDeletedCuesChanged)
    Q_PROPERTY(bool isCueRecoveryBusy READ isCueRecoveryBusy NOTIFY isCueRecoveryBusyChanged)
    Q_PROPERTY(bool canUndoCueDeletion READ canUndoCueDeletion NOTIFY canUndoCueDeletionChanged)
    Q_PROPERTY(bool isDeletionFeedbackVisible READ isDeletionFeedbackVisible NOTIFY
                   isDeletionFeedbackVisibleChanged)
    Q_PROPERTY(pinwell::DeletionCountdown deletionFeedbackCountdown READ deletionFeedbackCountdown
                   NOTIFY deletionFeedbackCountdownChanged)
    Q_PROPERTY(QUuid deletionAnimationRevision READ deletionAnimationRevision NOTIFY
                   deletionAnimationRevisionChanged)
    Q_PROPERTY(
        QSet<QUuid> busyContinuationIDs READ busyContinuationIDs NOTIFY busyContinuationIDsChanged)
    Q_PROPERTY(std::optional<pinwell::LocalizedMessage> operationError READ operationError WRITE
                   setOperationError NOTIFY operationErrorChanged)
    Q_PROPERTY(bool cuesLoaded READ cuesLoaded NOTIFY cuesLoadedChanged)

public:
    // Owned by whoever builds the operations and outliving them.
    struct Services {
        ContinuationRepository& repository;
        PinwellPreferences& preferences;
        PinwellNotificationScheduling& notificationService;
        CueContentAccessing& contentAccess;
        platform::Clock& clock;
        // The language lookup: the English text in the chosen language.
        std::function<QString(const QString&)> localize;
        // Without a store no preview is removed or restored with its cue.
        LinkPreviewStoring* previewStore = nullptr;
    };

    static constexpr double deletionFeedbackSeconds = 6.0;

    // Touches no file and starts no work; the owner queues the first load.
    CueOperations(Services services, CueFollowUps& followUps, QObject* parent = nullptr);
    ~CueOperations() override;

    // ---- Published state. ----

    const QList<Continuation>& continuations() const { return m_continuations; }
    const QList<RecentlyDeletedCue>& recentlyDeletedCues() const { return m_recentlyDeletedCues; }
    bool isCueRecoveryBusy() const { return m_isCueRecoveryBusy; }
    bool canUndoCueDeletion() const { return m_canUndoCueDeletion; }
    bool isDeletionFeedbackVisible() const { return m_isDeletionFeedbackVisible; }
    const DeletionCountdown& deletionFeedbackCountdown() const
    {
        return m_deletionFeedbackCountdown;
    }
    const QUuid& deletionAnimationRevision() const { return m_deletionAnimationRevision; }
    const QSet<QUuid>& busyContinuationIDs() const { return m_busyContinuationIDs; }
    const std::optional<LocalizedMessage>& operationError() const { return m_operationError; }
    void setOperationError(const std::optional<LocalizedMessage>& value);
    // An error's message: the template, its "{0}" holding the description (an English text).
    static LocalizedMessage withDescription(const QString& englishTemplate,
                                            const QString& description);

    // ---- State read without a change signal of its own. ----

    const std::optional<DeletedCueUndo>& deletedCueUndo() const { return m_deletedCueUndo; }
    PinwellPreferences& preferences() const { return m_preferences; }
    platform::Clock& clock() const { return m_clock; }
    CueContentAccessing& contentAccess() const { return m_contentAccess; }
    int mutationGeneration() const { return m_mutationGeneration; }
    // True once loadCues has read the cues and Recently Deleted; a failed load leaves it false
    // (its message is in operationError).
    bool cuesLoaded() const { return m_cuesLoaded; }
    const Continuation* findCue(const QUuid& cueID) const;
    // Whether any saved cue is open now (not done, not set aside into the future).
    bool hasPendingContinuations() const;

    // ---- Mutation chain and busy marks (CueOperationsChain.cpp). ----

    // Queues a repository operation behind everything queued before; it starts on a later turn
    // of the event loop. The ticket may be awaited or dropped.
    ChainTicket enqueueMutation(TaskChain::Operation operation);
    // The operation queued last, finished or not; awaiting it waits for everything queued so
    // far without joining the chain.
    std::optional<ChainTicket> mutationTail() const { return m_mutationChain.tail(); }
    // Whether an operation queued on the chain has not finished yet.
    bool mutationsUnderway() const
    {
        const std::optional<ChainTicket> tail = mutationTail();
        return tail && !tail->isFinished();
    }
    void markBusy(const QUuid& cueID);
    // Gives one busy mark back, then the pill refreshes for the current place.
    void unmarkBusy(const QUuid& cueID);
    // Puts a freshly written cue into the list (newest first); the wakes are timed again.
    void upsertContinuation(const Continuation& cue);
    // The same for many cues at once, published once.
    void upsertContinuations(const QList<Continuation>& cues);
    void setContinuations(const QList<Continuation>& cues);

    // ---- The first load (CueOperationsChain.cpp). The first operation of the chain. ----

    // Reads the cues and Recently Deleted; answers the cues as the repository gave them, or
    // none when either read failed (its message is in operationError).
    QCoro::Task<std::optional<QList<Continuation>>> loadCues();

    // ---- Updates of saved cues (CueOperationsUpdates.cpp). Each marks the cue busy, clears
    // operationError and queues one update. ----

    void markDone(const QUuid& cueID);
    // Refuses a time less than 30 seconds ahead, or one no cue date can hold.
    void setAside(const QUuid& cueID, const QDateTime& until);
    // Why setAside would refuse `until` now (in English), or nothing when it would not.
    std::optional<QString> setAsideRefusal(const QDateTime& until) const;
    void markWaiting(const QUuid& cueID);
    void toggleChecklistItem(const QUuid& cueID, const QUuid& itemID);
    void toggleChecklistItemSkipped(const QUuid& cueID, const QUuid& itemID);
    void updateNote(const QUuid& cueID, const QString& text,
                    std::function<void(bool)> completion = {});
    static bool isReusableChecklist(const Continuation& cue);
    // An open note whose reminder time has come.
    static bool isDueReminder(const Continuation& cue, const QDateTime& now);
    // Records the return of an open note reminder that is already due.
    void stampDueReminderReturn(Continuation& cue) const;

    // ---- Opening cue content (CueOperationsContent.cpp). openCue and openFileAttachment are
    // queued by their callers after markBusy; each ends with unmarkBusy. ----

    QCoro::Task<void> openCue(QUuid cueID, bool reveal);
    QCoro::Task<void> openFileAttachment(QUuid cueID, QUuid attachmentID, bool reveal);
    void openSavedPage(const QUuid& cueID);
    static bool attachmentIsCurrent(const Continuation& cue, const QUuid& attachmentID,
                                    const ContinuationPayload& found,
                                    const FileAttachment& replacement);
    static void replaceAttachment(Continuation& cue, const QUuid& attachmentID,
                                  const FileAttachment& replacement);
    // Points one file reference of a saved cue at a file chosen again: queued like the other cue
    // updates, and refused with "Could not update the file reference." when the cue no longer
    // holds the reference as `expected` gives it or another of its references names that file.
    void replaceFileReference(const QUuid& cueID, const QUuid& attachmentID,
                              const ContinuationPayload& expected,
                              const FileAttachment& replacement);

    // ---- Deleting (CueOperationsDeletion.cpp). Queued by their callers; deleteCue and
    // deleteCues after markBusy, ending with unmarkBusy. ----

    QCoro::Task<void> deleteCue(QUuid cueID);
    // Deletes several cues with one write of the cue file; cues already gone are skipped.
    QCoro::Task<void> deleteCues(QList<QUuid> cueIDs);
    // Empties the cue file, Recently Deleted, the previews, every notification and everything
    // kept about past cues, and puts the notch to rest.
    QCoro::Task<void> deleteAllCueData();

    // ---- Undo and the deletion feedback bar (CueOperationsUndo.cpp). ----

    void undoLastDeletion();
    void showDeletionFeedback(double seconds);
    void hideDeletionFeedback();
    void setDeletionFeedbackHold(DeletionFeedbackHold hold, bool active);

    // ---- Recently Deleted, backup and restore (CueOperationsRecovery.cpp). ----

    // The saved cues and the live Recently Deleted entries, read at `at`.
    struct RecoverySnapshot {
        QList<Continuation> active;
        QList<RecentlyDeletedCue> deleted;
        QDateTime at;
    };

    QCoro::Task<void> refreshRecentlyDeleted();
    void restoreFromRecentlyDeleted(const QUuid& cueID);
    void permanentlyDeleteRecentlyDeleted(const QUuid& cueID);
    // Wait for the operations already queued, then read the repository.
    QCoro::Task<platform::Result<QList<Continuation>, BackupFailure>> loadBackupSnapshot();
    QCoro::Task<platform::Result<CueBackupRestorePreview, BackupFailure>>
    prepareBackupRestore(QList<Continuation> archiveCues);
    QCoro::Task<platform::Result<CueBackupRestoreResult, BackupFailure>>
    restoreBackup(QList<Continuation> archiveCues);

signals:
    void continuationsChanged();
    void recentlyDeletedCuesChanged();
    void isCueRecoveryBusyChanged();
    void canUndoCueDeletionChanged();
    void isDeletionFeedbackVisibleChanged();
    void deletionFeedbackCountdownChanged();
    void deletionAnimationRevisionChanged();
    void busyContinuationIDsChanged();
    void operationErrorChanged();
    void cuesLoadedChanged();

private:
    // One queued cue update (see performCueUpdate).
    struct CueUpdate {
        QUuid cueID;
        std::function<void(bool)> completion;
        QString failureText;
        std::function<void(Continuation&)> change;
        std::function<QCoro::Task<void>(Continuation)> followUp;
        // Checked against the saved cue when the update runs; false refuses it with the
        // failure text alone.
        std::function<bool(const Continuation&)> precondition;
    };
    using BackupRestoreOutcome = platform::Result<CueBackupRestoreResult, BackupFailure>;
    // The snapshot a backup or a restore preview starts from, read once the updates queued
    // before it have been written.
    QCoro::Task<platform::Result<RecoverySnapshot, BackupFailure>> settledRecoverySnapshot();

    QDateTime now() const;
    QString localized(const QString& english) const;
    ReminderReconciling* reconciling() const;
    ContinuationRecoveryRepository* recovery() const;
    void setRecentlyDeletedCues(const QList<RecentlyDeletedCue>& entries);
    void setIsCueRecoveryBusy(bool value);
    void setCanUndoCueDeletion(bool value);
    void setIsDeletionFeedbackVisible(bool value);
    void setDeletionFeedbackCountdown(const DeletionCountdown& countdown);
    void setBusyContinuationIDs(const QSet<QUuid>& ids);

    // Updates.
    void queueCueUpdate(CueUpdate update);
    QCoro::Task<void> performCueUpdate(CueUpdate update);
    void queueChecklistToggle(const QUuid& cueID, const QUuid& itemID, bool skip);
    // A checklist set aside into the future gets its Later notification again.
    QCoro::Task<void> refreshChecklistLaterNotification(Continuation cue);

    // Content and deletion.
    QCoro::Task<void> openSavedPageBody(QUuid cueID);
    void finishDeletion(const QList<DeletedCueUndo>& listed, const QSet<QUuid>& gone,
                        const std::optional<LocalizedMessage>& error);
    // Every notification of the program and the record of deliveries, or (with a service that
    // does not reconcile) those of the given cues.
    QCoro::Task<void> forgetAllNotifications(QList<Continuation> cues);

    // Undo.
    QCoro::Task<void> runUndoRestore(QUuid cueID, DeletedCueUndo remembered);
    void scheduleDeletionFeedbackEnd();
    double deletionCountdownNow() const;

    // Recovery.
    QCoro::Task<StorageStatus> reloadRecentlyDeleted();
    void startRecoveryOperation(const QUuid& cueID, bool restore);
    QCoro::Task<void> restoreDeletedCueOperation(QUuid cueID);
    QCoro::Task<void> purgeDeletedCueOperation(QUuid cueID);
    QCoro::Task<void> waitForQueuedMutations();
    void registerRestoredCue(const Continuation& cue);
    void endRecoveryOperation(const QUuid& cueID, const std::optional<QString>& failure);
    // A cue back from Recently Deleted or gone for good can no longer be undone.
    void dropUndoOf(const QUuid& cueID);
    QCoro::Task<void>
    restoreBackupOperation(QList<Continuation> archiveCues,
                           std::shared_ptr<std::optional<BackupRestoreOutcome>> outcome);

    // Services.
    ContinuationRepository& m_repository;
    PinwellPreferences& m_preferences;
    PinwellNotificationScheduling& m_notificationService;
    CueContentAccessing& m_contentAccess;
    platform::Clock& m_clock;
    std::function<QString(const QString&)> m_localize;
    LinkPreviewStoring* m_previewStore;
    CueFollowUps& m_followUps;

    // Cue lists and busy marks.
    QList<Continuation> m_continuations;
    // Where each cue is in `m_continuations`, made when a cue is first looked up after a change.
    mutable std::optional<QHash<QUuid, qsizetype>> m_rowsByID;
    QList<RecentlyDeletedCue> m_recentlyDeletedCues;
    bool m_isCueRecoveryBusy = false;
    QSet<QUuid> m_busyContinuationIDs;
    std::optional<LocalizedMessage> m_operationError;
    bool m_cuesLoaded = false;

    // Deletion undo and feedback.
    std::optional<DeletedCueUndo> m_deletedCueUndo;
    bool m_canUndoCueDeletion = false;
    bool m_isDeletionFeedbackVisible = false;
    DeletionCountdown m_deletionFeedbackCountdown{deletionFeedbackSeconds, 0.0, std::nullopt};
    QUuid m_deletionAnimationRevision = QUuid::createUuid();
    std::set<DeletionFeedbackHold> m_deletionFeedbackHolds;
    DelayedAction m_deletionFeedbackTask;
    std::optional<QUuid> m_deletionFeedbackToken;

    // The mutation chain.
    TaskChain m_mutationChain;
    int m_mutationGeneration = 0;
    QHash<QUuid, int> m_mutationCounts;
};

} // namespace pinwell
