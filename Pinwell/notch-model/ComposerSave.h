#pragma once

#include "Pinwell/language-engine/LeaveItThereTarget.h"
#include "Pinwell/model/AttachmentType.h"
#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/PinwellContext.h"
#include "Pinwell/notch-model/DelayedAction.h"
#include "Pinwell/storage/CueSavedSound.h"
#include "Pinwell/storage/RepositoryError.h"
#include "Pinwell/storage/SaveOutcome.h"
#include "Platform/Clock.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace pinwell {

class ComposerDrafts;
class ContinuationRepository;
class CueOperations;
class CueReminders;
class CueWaking;
class LeaveItThereReading;
class LinkPreviews;
class NoteReading;
class PillState;
class PillWaking;
class PinwellNotificationScheduling;
class PinwellPreferences;
class SaveStatus;

// The composer's save: a submitted draft becomes a new cue at the place the composer opened at
// (or at another place the note names), its write waits on the cue operations' mutation chain,
// and what follows is shown: the cue listed, its reminder scheduled, the pill's confirmation and
// the draft cleared; or the message of a duplicate or a failure. A write that fails after the
// composer moved on keeps its cue for Retry (SaveStatus), and no new cue is written until it is
// retried or discarded. Main thread only.
class ComposerSave : public QObject {
    Q_OBJECT

public:
    static constexpr double savedConfirmationSeconds = 0.8;

    // Owned by whoever builds the save and outliving it.
    struct Services {
        ContinuationRepository& repository;
        PinwellPreferences& preferences;
        PinwellNotificationScheduling& notificationService;
        CueOperations& cues;
        SaveStatus& saving;
        CueReminders& reminders;
        LinkPreviews& previews;
        CueWaking& waking;
        PillWaking& pillWaking;
        PillState& pill;
        LeaveItThereReading& leaveItThere;
        const ComposerDrafts& drafts;
        const NoteReading& noteReading;
        platform::Clock& clock;
        std::function<QString(const QString&)> localize;
        std::function<void(CueSavedSound)> playSound;

        // What the composer around the save answers and does.
        // Sets the message under the draft (English unless built with a name); none clears it.
        std::function<void(const std::optional<QString>&)> showMessage;
        // The place the composer captured when it opened, else the place in front.
        std::function<PinwellContext()> capturePlace;
        // The place a file draft is left at when the composer captured `place`.
        std::function<PinwellContext(const PinwellContext&)> filePlace;
        // Why nothing can be left at `place` before its capture is read, or none.
        std::function<std::optional<QString>(const PinwellContext&)> captureShortfall;
        // The opening of the composer now: an outcome touches the composer only while the
        // opening that submitted the cue lasts.
        std::function<QUuid()> opening;
        // Returns the pill to rest.
        std::function<void()> dismiss;
    };

    explicit ComposerSave(Services services, QObject* parent = nullptr);
    ~ComposerSave() override;

    // True while a cue is being written, or while a failed write waits for Retry (then the
    // composer and the cue operations' error say so, and the draft is kept).
    bool refusesNewCue();
    // Makes the cue of `payload` at the captured place (or at `destination`, for a note naming
    // another place) and queues its write. Refused while a write runs, or when the captured
    // place falls short of what its application needs. A command's cue takes the command's
    // `identity`: sent again, it is found stored under it and counts as saved, not as a
    // duplicate of itself.
    void submit(const ContinuationPayload& payload, PinWellScope scope,
                const std::optional<LeaveItThereTarget>& destination = std::nullopt,
                const std::optional<QUuid>& identity = std::nullopt);
    // Saves submitted from beginGathering until commitGathered are written together, in one
    // write (notes that commands sent together). While gathering, a submit is not refused for
    // the saves gathered before it.
    void beginGathering();
    // Writes the gathered saves and carries each outcome out as a save of its own would; then,
    // once every one has, answers for each gathered cue by its identity why it was not saved
    // (English, as the composer says it), or an empty text.
    QCoro::Task<QHash<QUuid, QString>> commitGathered();
    // Writes the cue of the failed save again; at most one write at a time.
    void retry();
    // The pill's "Left …" peek, hidden after `seconds` unless something replaced it.
    void showSavedConfirmation(const QString& summary, double seconds);
    void cancelConfirmation() { m_confirmationTask.cancel(); }

signals:
    // A cue was stored (its text is then learnt for the completion of later notes).
    void cueStored(const Continuation& cue);
    // The composer's save of a draft of `type` went through while its opening lasts: that draft
    // is cleared, the others are kept for the next opening.
    void draftSaved(AttachmentType type);

private:
    struct QueuedSave {
        Continuation cue;
        QUuid opening;
        std::optional<LeaveItThereTarget> destination;
        bool registeredPresent = false;
        PinWellScope scope = PinWellScope::application;
        // The cue's identity is a command's, which may have been stored already.
        bool commandIdentity = false;
    };

    QCoro::Task<void> runQueuedSave(QueuedSave save);
    QCoro::Task<void> runQueuedSaves(QList<QueuedSave> saves,
                                     std::shared_ptr<QHash<QUuid, QString>> reasons);
    // What follows the write of `save`: the cue listed and confirmed, or the message of a
    // duplicate or a failure. Why it was not saved, or an empty text.
    QCoro::Task<QString> settle(QueuedSave save, StorageResult<SaveOutcome> result);
    // The cue stored under the identity of the command that sent `save` again, when the save's
    // answer says there is one.
    std::optional<Continuation> storedBefore(const QueuedSave& save,
                                             const StorageResult<SaveOutcome>& result) const;
    QCoro::Task<void> runRetriedSave(Continuation cue);
    void finish(const Continuation& submitted);
    QCoro::Task<void> scheduleSavedNoteReminder(Continuation cue);
    void complete(const QueuedSave& save);
    bool belongsToCurrentOpening(const QUuid& opening) const;
    QString localized(const QString& english) const;
    // The English template translated, its "{0}" filled with a description (translated too).
    QString withDescription(const QString& englishTemplate, const QString& description) const;

    ContinuationRepository& m_repository;
    PinwellPreferences& m_preferences;
    PinwellNotificationScheduling& m_notificationService;
    CueOperations& m_cues;
    SaveStatus& m_saving;
    CueReminders& m_reminders;
    LinkPreviews& m_previews;
    CueWaking& m_waking;
    PillWaking& m_pillWaking;
    PillState& m_pill;
    LeaveItThereReading& m_leaveItThere;
    const ComposerDrafts& m_drafts;
    const NoteReading& m_noteReading;
    std::function<QString(const QString&)> m_localize;
    std::function<void(CueSavedSound)> m_playSound;
    std::function<void(const std::optional<QString>&)> m_showMessage;
    std::function<PinwellContext()> m_capturePlace;
    std::function<PinwellContext(const PinwellContext&)> m_filePlace;
    std::function<std::optional<QString>(const PinwellContext&)> m_captureShortfall;
    std::function<QUuid()> m_opening;
    std::function<void()> m_dismiss;
    platform::Clock& m_clock;
    DelayedAction m_confirmationTask;
    bool m_gathering = false;
    QList<QueuedSave> m_gathered;
};

} // namespace pinwell
