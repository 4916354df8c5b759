#pragma once

#include "Pinwell/notch-model/NotchViewModel.h"
#include "Platform/fake/AnswerGate.h"
#include "tests/support/notch-model/FakeSettings.h"
#include "tests/support/notch-model/SilentServices.h"

#include <memory>

// A controller over in-memory services, for the tests of waking, peeking, the chain and the load.
namespace pinwell::test::controller {

// Cues kept in memory, with Recently Deleted. While `gate` holds, every answer waits; the next
// load, update or Recently Deleted read fails once when its error is set.
class CueStore final : public ContinuationRecoveryRepository {
public:
    QList<Continuation> cues;
    QList<RecentlyDeletedCue> deleted;
    std::optional<StorageError> loadError;
    std::optional<StorageError> updateError;
    std::optional<StorageError> deletedError;
    QList<Continuation> updates; // every update asked for, in order
    int writes = 0;              // changes of the store: one per update, one per updateAll
    platform::AnswerGate gate;

    QCoro::Task<StorageResult<QList<Continuation>>> loadContinuations() override;
    QCoro::Task<StorageResult<SaveOutcome>> save(Continuation cue) override;
    QCoro::Task<StorageStatus> update(Continuation cue) override;
    QCoro::Task<StorageStatus> updateAll(QList<Continuation> cues) override;
    QCoro::Task<StorageStatus> deleteContinuation(QUuid id) override;
    QCoro::Task<StorageStatus> removeAll() override;
    QCoro::Task<StorageResult<QList<RecentlyDeletedCue>>> recentlyDeleted(QDateTime now) override;
    QCoro::Task<StorageResult<RecentlyDeletedCue>> moveToRecentlyDeleted(QUuid id,
                                                                         QDateTime now) override;
    QCoro::Task<StorageResult<Continuation>> restoreDeleted(QUuid id, Continuation cue,
                                                            QDateTime now) override;
    QCoro::Task<StorageStatus> purgeDeleted(QUuid id, QDateTime now) override;
    QCoro::Task<StorageResult<QList<Continuation>>> restoreDeletedCues(QList<Continuation> cues,
                                                                       QDateTime now) override;
};

// A notification service that reconciles: it answers `report` and records what it was told.
class ReminderService final : public PinwellNotificationScheduling, public ReminderReconciling {
public:
    ReminderReport report;
    QList<QList<Continuation>> reconciled; // the cue list of every reconciliation
    QList<QList<Continuation>> reviewed;
    platform::AnswerGate gate;

    QCoro::Task<platform::Status<platform::NotificationError>>
    scheduleLaterNotification(Continuation cue) override;
    QCoro::Task<platform::Status<platform::NotificationError>>
    scheduleNoteReminder(Continuation cue) override;
    void removeNotifications(const QUuid&) override {}
    void cancelNoteReminder(const QUuid&) override {}
    void requestAuthorization(std::function<void(bool)> completion) override { completion(true); }
    QCoro::Task<ReminderReport> reconcileReminders(QList<Continuation> cues, bool switchedOn,
                                                   QDateTime now) override;
    void markRemindersReviewed(const QList<Continuation>& cues) override;
    QCoro::Task<void> forgetAllReminders() override { co_return; }
};

// A service that only schedules (no reconciliation): cancelled reminders are recorded.
class PlainNotifications final : public PinwellNotificationScheduling {
public:
    QList<QUuid> cancelledReminders;

    QCoro::Task<platform::Status<platform::NotificationError>>
    scheduleLaterNotification(Continuation cue) override;
    QCoro::Task<platform::Status<platform::NotificationError>>
    scheduleNoteReminder(Continuation cue) override;
    void removeNotifications(const QUuid&) override {}
    void cancelNoteReminder(const QUuid& id) override { cancelledReminders.append(id); }
    void requestAuthorization(std::function<void(bool)> completion) override { completion(true); }
};

// Previews kept in memory; the next load fails once when `loadError` is set.
class PreviewShelf final : public LinkPreviewStoring {
public:
    SnapshotMap snapshots;
    std::optional<FileError> loadError;
    QList<StorageResult<QList<Continuation>>> loads; // what each load was handed

    QCoro::Task<platform::Result<SnapshotMap, FileError>>
    loadSnapshots(StorageResult<QList<Continuation>> cueLoad) override;
    QCoro::Task<platform::Status<FileError>> save(LinkPreviewSnapshot snapshot) override;
    QCoro::Task<platform::Status<FileError>> removeSnapshot(QUuid cueID) override;
    QCoro::Task<platform::Status<FileError>> removeAll() override;
};

// The controller and its services. The clock starts on 5 January 2026 at 09:00 UTC.
struct Controller : FakeSettings {
    // `reconciles` false gives the controller a notification service without reconciliation.
    explicit Controller(bool reconciles = true, LinkPreviewStoring* previews = nullptr);
    ~Controller();

    // Lets queued work run (chain operations start on later turns of the event loop).
    void settle();
    // Moves the clock and lets the work it released run.
    void advance(std::chrono::milliseconds by);
    // Stores the cues and runs the initial load.
    void load(const QList<Continuation>& cues);
    // Hands the controller an observation of `place`.
    void
    observe(const PinwellContext& place,
            ContextObservation::Reliability reliability = ContextObservation::Reliability::reliable,
            bool excluded = false);

    CueStore store;
    ReminderService reminders;
    PlainNotifications plainNotifications;
    SilentContentAccess content;
    QList<CueSavedSound> sounds;
    // The language lookup; the English text itself unless a test sets another.
    std::function<QString(const QString&)> translate = [](const QString& english) {
        return english;
    };
    std::unique_ptr<NotchViewModel> model;
};

// An application window: the place a cue of application scope is left at.
PinwellContext window(const QString& application, const QString& title = QStringLiteral("Main"));
// The two windows most tests leave their cues at and move between.
inline const PinwellContext editor = window("org.example.Editor", "notes.txt");
inline const PinwellContext terminal = window("org.example.Terminal");
// A note left at `place` for its application, created `minutesAgo` before the clock's start.
Continuation noteAt(const PinwellContext& place, int minutesAgo = 60);
// A note with a reminder time, left at a place elsewhere.
Continuation reminderNote(const QDateTime& due, int minutesAgo = 60);

} // namespace pinwell::test::controller
