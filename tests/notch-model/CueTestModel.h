#pragma once

#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/services/PinwellNotificationService.h"
#include "Pinwell/storage/JSONContinuationRepository.h"
#include "Platform/fake/AnswerGate.h"
#include "Platform/fake/FakeNotificationCenter.h"
#include "tests/support/notch-model/FakeSettings.h"

#include <QTemporaryDir>
#include <memory>

// A controller over the real cue file in a temporary folder and over fakes of everything else,
// for the tests of the operations on saved cues.
namespace pinwell::test {

// The program's cue repository, whose calls can be made to fail or be held.
class FlakyRepository final : public ContinuationRecoveryRepository {
public:
    enum class Call {
        load,
        save,
        update,
        remove,
        removeAll,
        recentlyDeleted,
        moveToRecentlyDeleted,
        restoreDeleted,
        purgeDeleted,
        restoreDeletedCues
    };

    FlakyRepository(const QString& path, const platform::Clock& clock) : real(path, clock) {}

    JSONContinuationRepository real;
    QSet<Call> failing;
    QList<Call> calls;
    platform::AnswerGate gate;

    QCoro::Task<StorageResult<QList<Continuation>>> loadContinuations() override;
    QCoro::Task<StorageResult<SaveOutcome>> save(Continuation cue) override;
    QCoro::Task<StorageStatus> update(Continuation cue) override;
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

    // The cues in the file now.
    QList<Continuation> stored();

private:
    QCoro::Task<std::optional<StorageError>> enter(Call call);
};

// A notification service that does not reconcile: it records what it was asked.
class RecordingScheduler final : public PinwellNotificationScheduling {
public:
    QList<QUuid> laterRemovals;
    QList<QUuid> reminderRemovals;
    QList<Continuation> laterScheduled;
    QList<Continuation> remindersScheduled;
    std::optional<platform::NotificationError> failure;

    QCoro::Task<platform::Status<platform::NotificationError>>
    scheduleLaterNotification(Continuation cue) override;
    QCoro::Task<platform::Status<platform::NotificationError>>
    scheduleNoteReminder(Continuation cue) override;
    void removeNotifications(const QUuid& cueID) override { laterRemovals.append(cueID); }
    void cancelNoteReminder(const QUuid& cueID) override { reminderRemovals.append(cueID); }
    void requestAuthorization(std::function<void(bool)> completion) override { completion(true); }
};

// Records what it was asked to open; answers `failure` when set.
class RecordingContentAccess final : public CueContentAccessing {
public:
    enum class Use { open, openPage, reveal };
    struct Request {
        Use use;
        Continuation cue;
    };
    QList<Request> requests;
    std::optional<AccessFailure> failure;

    QCoro::Task<platform::Status<AccessFailure>> open(Continuation cue, CancellationCheck) override;
    QCoro::Task<platform::Status<AccessFailure>> openPage(Continuation cue,
                                                          CancellationCheck) override;
    QCoro::Task<platform::Status<AccessFailure>> revealFile(Continuation cue,
                                                            CancellationCheck) override;

private:
    platform::Status<AccessFailure> answer(Use use, Continuation cue);
};

// Previews kept in memory; counts loads, so that a test sees whether a store reloaded them all.
class MemoryPreviewStore final : public LinkPreviewStoring {
public:
    SnapshotMap snapshots;
    bool failSaves = false;
    bool failRemovals = false;
    int loads = 0;

    QCoro::Task<platform::Result<SnapshotMap, FileError>>
    loadSnapshots(StorageResult<QList<Continuation>> cueLoad) override;
    QCoro::Task<platform::Status<FileError>> save(LinkPreviewSnapshot snapshot) override;
    QCoro::Task<platform::Status<FileError>> removeSnapshot(QUuid cueID) override;
    QCoro::Task<platform::Status<FileError>> removeAll() override;
};

// Answers previews by address; every other address fails. Answers can be held.
class ScriptedFetcher final : public LinkPreviewFetching {
public:
    QHash<QString, LinkPreviewContent> pages;
    mutable QList<QUrl> fetched;
    mutable platform::AnswerGate gate;

    QCoro::Task<platform::Result<LinkPreviewContent, LinkPreviewError>>
    fetchPreview(QUrl url, LinkPreviewCancellation cancellation = {}) const override;
};

class MemoryIconCache final : public PlaceIconCaching {
public:
    QHash<QString, QByteArray> icons;
    QStringList reads;
    QStringList writes;

    QCoro::Task<std::optional<QByteArray>> iconData(QString key) override;
    QCoro::Task<void> storeIconData(QByteArray data, QString key) override;
};

struct CueTestModel : FakeSettings {
    enum class Storage { recovering, plain };
    enum class Alerts { reconciling, plain };

    explicit CueTestModel(Storage storage = Storage::recovering,
                          Alerts alerts = Alerts::reconciling);
    ~CueTestModel();

    // Stores the cue and lists it in the controller, as the first load would.
    Continuation seed(const Continuation& cue);
    // Waits until everything queued on the mutation chain so far has finished.
    void drain();
    // Deletes the cue as the dashboard does (busy mark, queued deletion) and waits for it.
    void deleteCue(const QUuid& id);
    // Moves the fake clock and lets the work it released run.
    void advance(std::chrono::milliseconds by);
    QDateTime now() const { return clock.now(); }
    const Continuation* listed(const QUuid& id) const;

    QTemporaryDir folder;
    FlakyRepository repository;
    std::unique_ptr<ContinuationRepository> plainRepository;
    platform::FakeNotificationCenter center;
    std::unique_ptr<PinwellNotificationService> reconcilingService;
    RecordingScheduler scheduler;
    RecordingContentAccess content;
    MemoryPreviewStore previewStore;
    std::shared_ptr<ScriptedFetcher> fetcher = std::make_shared<ScriptedFetcher>();
    std::unique_ptr<NotchViewModel> model;
};

// Texts through the controller's language lookup come back as ‹text›.
QString looked(const QString& english);
// The controller's error as a view shows it, each of its texts looked up through `looked`.
std::optional<QString> shownError(const CueOperations& cues);
// A message made of an English template and a reason, each looked up whole: the template's "{0}"
// holds the looked-up reason.
QString lookedMessage(const QString& englishTemplate, const QString& reason);

QDateTime utc(int year, int month, int day, int hour, int minute, int second = 0);
PinwellContext planEditorPlace();
Continuation note(const QString& text, const QDateTime& createdAt);
Continuation checklist(const QList<ChecklistItem>& items, const QDateTime& createdAt);
Continuation link(const QString& url, const QDateTime& createdAt);
Continuation fileCue(const QString& path, const QDateTime& createdAt);

} // namespace pinwell::test
