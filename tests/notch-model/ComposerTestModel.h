#pragma once

#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/services/LeaveItThereItems.h"
#include "tests/support/notch-model/FakeSettings.h"
#include "tests/support/notch-model/SilentServices.h"

#include <memory>

namespace pinwell::test::composer {

// Cues kept in memory. A save answers `nextSaveError` once when set, and a duplicate when a
// stored cue has the same payload and place.
class MemoryRepository final : public ContinuationRepository {
public:
    QList<Continuation> cues;
    std::optional<StorageError> nextSaveError;
    int saveCalls = 0;

    QCoro::Task<StorageResult<QList<Continuation>>> loadContinuations() override;
    QCoro::Task<StorageResult<SaveOutcome>> save(Continuation cue) override;
    QCoro::Task<StorageStatus> update(Continuation cue) override;
    QCoro::Task<StorageStatus> deleteContinuation(QUuid id) override;
    QCoro::Task<StorageStatus> removeAll() override;
};

// Records the note reminders asked for.
class RecordingNotifications final : public PinwellNotificationScheduling {
public:
    QList<Continuation> noteReminders;
    std::optional<platform::NotificationError> nextError;

    QCoro::Task<platform::Status<platform::NotificationError>>
    scheduleLaterNotification(Continuation cue) override;
    QCoro::Task<platform::Status<platform::NotificationError>>
    scheduleNoteReminder(Continuation cue) override;
    void removeNotifications(const QUuid&) override {}
    void cancelNoteReminder(const QUuid&) override {}
    void requestAuthorization(std::function<void(bool)> completion) override { completion(true); }
};

// Answers every folder or file name with `answer`; the access request starts when
// `startsAccess` is set, and its completion waits in `accessCompletion`.
class ScriptedItems final : public LeaveItThereItemFinding {
public:
    LeaveItThereItemLookup answer = LeaveItThereItemLookup::none();
    bool startsAccess = false;
    Completion accessCompletion;

    std::optional<LeaveItThereItemLookup> lookup(const QString&, LeaveItThereItemKind, bool,
                                                 Completion) override
    {
        return answer;
    }
    bool requestAccessIfNeeded(Completion completion) override
    {
        if (!startsAccess)
            return false;
        startsAccess = false;
        accessCompletion = std::move(completion);
        return true;
    }
};

// A controller over fakes, with the clock, the file system and the settings at hand.
struct ComposerTestModel : FakeSettings {
    ComposerTestModel();
    ~ComposerTestModel();

    // Lets queued work run (the mutation chain starts on later turns of the event loop).
    void settle();
    // Moves the fake clock and lets the work it released run.
    void advance(std::chrono::milliseconds by);
    // Stores the cues and runs the initial load.
    void load(const QList<Continuation>& cues);

    MemoryRepository repository;
    RecordingNotifications notifications;
    SilentContentAccess content;
    QList<LeaveItThereApp> applications;
    ScriptedItems items;
    int applicationReads = 0;
    int soundsPlayed = 0;
    std::unique_ptr<NotchViewModel> model;
};

// Places used across the tests.
PinwellContext editorPlace();
PinwellContext browserPage(const QString& address);
PinwellContext framerPlace();
PinwellContext fileManagerFolder(bool selectionKnown);

} // namespace pinwell::test::composer
