/*
 * Turns the composer's draft into a cue, writes it through the cue mutation queue and reports the
 * outcome. submit builds the cue and queues it at once, or sets it aside while gathering until
 * commitGathered writes the batch; both ways end in settle, which updates the cue list, the
 * reminder and the pill. The opening noted at submit decides whether an outcome is shown in the
 * composer, and a failure from an earlier opening is kept for retry instead. The coroutines hold a
 * QPointer to the object and check it after a wait before using members again.
 */
#include "ComposerSave.h"

#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/model/ContextKeys.h"
#include "Pinwell/model/ContextMatch.h"
#include "Pinwell/model/CueText.h"
#include "Pinwell/model/NotchState.h"
#include "Pinwell/notch-model/ComposerDrafts.h"
#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/notch-model/CueReminders.h"
#include "Pinwell/notch-model/CueWaking.h"
#include "Pinwell/notch-model/LeaveItThereReading.h"
#include "Pinwell/notch-model/LinkPreviews.h"
#include "Pinwell/notch-model/NoteReading.h"
#include "Pinwell/notch-model/PillState.h"
#include "Pinwell/notch-model/PillWaking.h"
#include "Pinwell/notch-model/SaveStatus.h"
#include "Pinwell/services/PinwellNotificationScheduling.h"
#include "Pinwell/storage/ContinuationRepository.h"
#include "Pinwell/storage/PinwellPreferences.h"

#include <QPointer>

namespace pinwell {

namespace {

std::optional<QString> trimmedOrNone(const QString& text)
{
    // Text of nothing but spaces becomes none, and " hi " becomes "hi".
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

ComposerSave::ComposerSave(Services services, QObject* parent)
    : QObject(parent), m_repository(services.repository), m_preferences(services.preferences),
      m_notificationService(services.notificationService), m_cues(services.cues),
      m_saving(services.saving), m_reminders(services.reminders), m_previews(services.previews),
      m_waking(services.waking), m_pillWaking(services.pillWaking), m_pill(services.pill),
      m_leaveItThere(services.leaveItThere), m_drafts(services.drafts),
      m_noteReading(services.noteReading), m_localize(std::move(services.localize)),
      m_playSound(std::move(services.playSound)), m_showMessage(std::move(services.showMessage)),
      m_capturePlace(std::move(services.capturePlace)), m_filePlace(std::move(services.filePlace)),
      m_captureShortfall(std::move(services.captureShortfall)),
      m_opening(std::move(services.opening)), m_dismiss(std::move(services.dismiss)),
      m_clock(services.clock), m_confirmationTask(services.clock)
{
}

ComposerSave::~ComposerSave() = default;

QString ComposerSave::localized(const QString& english) const
{
    return m_localize ? m_localize(english) : english;
}

QString ComposerSave::withDescription(const QString& englishTemplate,
                                      const QString& description) const
{
    // The template and the description are looked up separately, and the description then fills
    // {0}.
    return filledTemplate(localized(englishTemplate), {localized(description)});
}

bool ComposerSave::belongsToCurrentOpening(const QUuid& opening) const
{
    return m_opening() == opening;
}

// ---- Preparation. ----

bool ComposerSave::refusesNewCue()
{
    // The saves gathered so far are written with this one.
    if (m_saving.isSaving() && !(m_gathering && !m_gathered.isEmpty()))
        return true;
    // There is room for one failed cue, so a new cue waits until that one is retried or discarded.
    if (!m_saving.failedSave())
        return false;
    m_showMessage(
        QStringLiteral("Retry or discard the earlier unsaved cue first. This draft is kept."));
    m_cues.setOperationError(QStringLiteral(
        "An earlier cue could not be saved. Its content and destination are kept for Retry."));
    return true;
}

void ComposerSave::submit(const ContinuationPayload& payload, PinWellScope scope,
                          const std::optional<LeaveItThereTarget>& destination,
                          const std::optional<QUuid>& identity)
{
    // The first gathered submit already turns isSaving on. A non-empty gathered list shows that
    // the flag comes from this batch, so the next cue of the batch is let through. The failed save
    // is not looked at here; refusesNewCue does that.
    if (m_saving.isSaving() && !(m_gathering && !m_gathered.isEmpty()))
        return;
    m_leaveItThere.setLeaveItThereConfirmation(std::nullopt);
    // Captured even when a destination is given, because the visit check below compares the cue
    // with the place in front.
    const PinwellContext base = m_capturePlace();

    PinwellContext place = base;
    // A chosen destination wins over the file's own place, which in turn replaces the captured one
    // for a file cue.
    if (destination)
        place = destination->context(m_clock.now());
    else if (payload.kind() == AttachmentType::file)
        place = m_filePlace(base);

    // Only a captured place can fall short; a chosen destination skips the check. Returning here
    // leaves nothing queued and isSaving untouched.
    if (!destination) {
        if (const std::optional<QString> shortfall = m_captureShortfall(place)) {
            m_showMessage(shortfall);
            return;
        }
    }

    Continuation cue;
    // A sender that passes an identity gets it as the cue's id, which lets storedBefore recognise
    // the same command sent twice.
    cue.id = identity.value_or(QUuid::createUuid());
    cue.context = place;
    cue.contextKey = contextKey(place, scope);
    // An empty key is stored as no key.
    if (cue.contextKey->isEmpty())
        cue.contextKey.reset();
    cue.wakeScope = scope;
    cue.payload = payload;
    // Two cues can get the same millisecond: if the last gathered one is stamped .500 and this one
    // .500 too, the step below makes it .501. A clock that was set back is corrected the same way.
    cue.createdAt = QDateTime::currentDateTimeUtc();
    // Cues written together keep the order they came in, the last the newest.
    if (m_gathering && !m_gathered.isEmpty() &&
        cue.createdAt <= m_gathered.constLast().cue.createdAt)
        cue.createdAt = m_gathered.constLast().cue.createdAt.addMSecs(1);
    switch (payload.kind()) {
    case AttachmentType::file:
        cue.fileMessage = trimmedOrNone(m_drafts.fileMessageDraft());
        // The first attachment is the payload's own file, so only the rest are added: a, b and c
        // gives b and c, and a single file adds none.
        if (m_drafts.fileDraftAttachments().size() > 1)
            cue.additionalFileAttachments = m_drafts.fileDraftAttachments().mid(1);
        break;
    case AttachmentType::link:
        cue.linkMessage = trimmedOrNone(m_drafts.linkMessageDraft());
        break;
    case AttachmentType::note:
        cue.noteReminderAt = m_noteReading.reminder().date;
        // The time zone is kept only along with a reminder date.
        if (cue.noteReminderAt)
            cue.reminderTimeZoneID =
                QString::fromUtf8(m_noteReading.reminder().referenceTimeZone.id());
        break;
    case AttachmentType::checklist:
        break;
    }

    // Runs after the kind's own fields are filled in, so the cue it receives is complete.
    cue = cue_text::withCleanWriting(std::move(cue));
    // Turned on before the write is queued, so another submit is refused while this one waits its
    // turn.
    m_saving.setIsSaving(true);
    m_showMessage(std::nullopt);
    m_waking.setSavingVisit(cue);

    // A cue left here does not wake here until the user has left and come back; one left
    // elsewhere counts as present only when it would wake here too.
    bool registered = false;
    if (!destination || ContextMatch::evaluate(cue, base).score >= requiredMatchScore(cue)) {
        // The visit is registered under the cue's id before the write. finish takes it back if no
        // cue with that id reached the list, and the flag lets settle register the saved cue
        // should it come back under another id.
        m_waking.visits().registerPresent(cue.id);
        registered = true;
    }

    // The opening is noted now, since by the time the write ends the composer may have been closed
    // and opened again.
    QueuedSave save{cue, m_opening(), destination, registered, scope, identity.has_value()};
    if (m_gathering) {
        // Nothing is queued yet: isSaving stays on and the cue waits here until commitGathered.
        m_gathered.append(save);
        return;
    }
    // The queued task may run after this object is gone, and then does nothing.
    QPointer<ComposerSave> self(this);
    m_cues.enqueueMutation([self, save]() -> QCoro::Task<void> {
        if (self)
            co_await self->runQueuedSave(save);
    });
}

// ---- Outcome. ----

void ComposerSave::beginGathering()
{
    // From here submit sets its cues aside, so commitGathered has to follow or they are not
    // written.
    m_gathering = true;
}

QCoro::Task<QHash<QUuid, QString>> ComposerSave::commitGathered()
{
    // Gathering ends before the wait, so a submit arriving meanwhile is not added to a batch
    // already handed over.
    m_gathering = false;
    QList<QueuedSave> saves = std::exchange(m_gathered, {});
    // Maps each cue's id to its reason, empty for a saved cue. It is shared because the queued
    // task fills it while this coroutine waits, and either may end first.
    auto reasons = std::make_shared<QHash<QUuid, QString>>();
    if (saves.isEmpty())
        co_return *reasons;
    QPointer<ComposerSave> self(this);
    const ChainTicket written =
        m_cues.enqueueMutation([self, saves, reasons]() -> QCoro::Task<void> {
            if (self)
                co_await self->runQueuedSaves(saves, reasons);
        });
    // No member is used after this wait, so the object need not be checked again.
    co_await written.finished();
    co_return *reasons;
}

QCoro::Task<void> ComposerSave::runQueuedSave(QueuedSave save)
{
    QPointer<ComposerSave> self(this);
    StorageResult<SaveOutcome> result = co_await m_repository.save(save.cue);
    // The object may have been destroyed while the repository was writing.
    if (!self)
        co_return;
    co_await settle(std::move(save), std::move(result));
}

QCoro::Task<void> ComposerSave::runQueuedSaves(QList<QueuedSave> saves,
                                               std::shared_ptr<QHash<QUuid, QString>> reasons)
{
    QPointer<ComposerSave> self(this);
    QList<Continuation> cues;
    for (const QueuedSave& save : saves)
        cues.append(save.cue);
    QList<StorageResult<SaveOutcome>> results = co_await m_repository.saveAll(std::move(cues));
    // Results are paired with saves by position, so saveAll has to answer in the order it was
    // given. Each settle may wait too, hence the check in every round.
    for (qsizetype i = 0; i < saves.size() && i < results.size(); ++i) {
        if (!self)
            co_return;
        const QString reason = co_await settle(saves[i], std::move(results[i]));
        reasons->insert(saves[i].cue.id, reason);
    }
}

// Answers an empty string when the cue is stored, else the sentence saying why not. An error and a
// duplicate both leave before complete, so draftSaved is not emitted and the draft stays.
QCoro::Task<QString> ComposerSave::settle(QueuedSave save, StorageResult<SaveOutcome> result)
{
    QPointer<ComposerSave> self(this);
    // A command sent again after its sender missed the answer (the program that took it may
    // have ended since) finds its note stored under its identity: saved, once, not a duplicate
    // of itself.
    const std::optional<Continuation> stored = storedBefore(save, result);

    if (result.isError() && !stored) {
        const QString description = result.error().message();
        QString message;
        // The composer still shows this draft, so a message is enough. Once another opening is in
        // front the draft can no longer be relied on, and the cue itself is kept as the failed
        // save for retry.
        if (belongsToCurrentOpening(save.opening)) {
            message = withDescription(
                QStringLiteral(
                    "Pinwell could not leave this here. Your draft is kept; try again. {0}"),
                description);
            m_showMessage(message);
        } else {
            const QString earlier =
                QStringLiteral("An earlier cue could not be saved. Its content and destination "
                               "are kept for Retry. {0}");
            message = withDescription(earlier, description);
            m_saving.setFailedSave(save.cue);
            m_cues.setOperationError(CueOperations::withDescription(earlier, description));
        }
        finish(save.cue);
        co_return message;
    }

    if (!stored && result.value().kind == SaveOutcome::Kind::duplicate) {
        // The cue already stored is put in the list, so that the one the message speaks of can be
        // found there.
        m_cues.upsertContinuation(result.value().cue);
        const QString message =
            save.destination
                ? localized(QStringLiteral(
                                "That cue is already waiting in {0}. Your draft has been kept."))
                      .replace(QStringLiteral("{0}"), save.destination->name())
                : QStringLiteral("That cue is already waiting here. Your draft has been kept.");
        if (belongsToCurrentOpening(save.opening))
            m_showMessage(message);
        finish(save.cue);
        co_return message;
    }

    // The stored cue is taken first because the result may be an error, which has no value to
    // read.
    const Continuation saved = stored ? *stored : result.value().cue;
    if (const auto key = LinkPreviews::placeIconKey(saved))
        m_previews.requestPlaceIcon(*key);
    emit cueStored(saved);
    // Has to come before finish, which forgets the visit of a cue it cannot find in the list.
    m_cues.upsertContinuation(saved);
    if (m_preferences.automaticLinkPreviews())
        m_previews.fetchLinkPreview(saved.id);
    if (saved.id != save.cue.id && save.registeredPresent)
        m_waking.visits().registerPresent(saved.id);
    co_await scheduleSavedNoteReminder(saved);
    if (!self)
        co_return QString();
    // Asked again after the reminder wait, during which the composer may have been reopened. The
    // cue is saved either way; only the confirmation is left out.
    if (belongsToCurrentOpening(save.opening))
        complete(save);
    finish(save.cue);
    co_return QString();
}

std::optional<Continuation>
ComposerSave::storedBefore(const QueuedSave& save, const StorageResult<SaveOutcome>& result) const
{
    // A cue without a sender's identity got a fresh id, so a duplicate is a real one.
    if (!save.commandIdentity)
        return std::nullopt;
    if (result.isError()) {
        // Stored under that identity with another place: the place in front when it was sent.
        const RepositoryError* error = result.error().as<RepositoryError>();
        // Only the error naming this very id means the command was stored before; any other is a
        // true failure.
        if (!error || *error != RepositoryError::continuationAlreadyExists(save.cue.id))
            return std::nullopt;
        // The listed cue is preferred, as it may differ from the one sent; the sent one stands in
        // when the list has none.
        const Continuation* known = m_cues.findCue(save.cue.id);
        return known ? *known : save.cue;
    }
    const SaveOutcome& outcome = result.value();
    // A duplicate with the same id is this command's own earlier save. If X was sent and Y comes
    // back, another cue already says the same, and settle reports a duplicate.
    if (outcome.kind == SaveOutcome::Kind::duplicate && outcome.cue.id == save.cue.id)
        return outcome.cue;
    return std::nullopt;
}

void ComposerSave::complete(const QueuedSave& save)
{
    emit draftSaved(save.cue.payload.kind());
    if (m_preferences.confirmationSound() && m_playSound)
        m_playSound(m_preferences.cueSavedSound());
    // With confirmations turned off the composer closes at once, after the signal and the sound.
    if (!m_preferences.showAttachedConfirmation()) {
        m_dismiss();
        return;
    }
    // None for a cue left at the current place, which clears an earlier destination.
    m_leaveItThere.setLeaveItThereConfirmation(save.destination);
    QString summary;
    if (save.destination) {
        // A destination named Notes gives "Left · Notes" where the lookup returns the English.
        summary = localized(QStringLiteral("Left · {0}"))
                      .replace(QStringLiteral("{0}"), save.destination->name());
    } else {
        switch (save.scope) {
        case PinWellScope::application:
            summary = QStringLiteral("Left here");
            break;
        case PinWellScope::page:
            summary = QStringLiteral("Left · Page");
            break;
        case PinWellScope::website:
            summary = QStringLiteral("Left · Site");
            break;
        case PinWellScope::browser:
            summary = QStringLiteral("Left · Browser");
            break;
        }
    }
    showSavedConfirmation(summary, savedConfirmationSeconds);
}

void ComposerSave::finish(const Continuation& submitted)
{
    m_waking.setSavingVisit(std::nullopt);
    // After a failure, or a duplicate under another id, the visit registered in submit belongs to
    // no cue and is dropped.
    if (!m_cues.findCue(submitted.id))
        m_waking.visits().forgetVisits({submitted.id});
    m_saving.setIsSaving(false);
    // Comes last, so the pill is worked out with the visits and the saving flag already settled.
    m_pillWaking.refreshForCurrentContext();
}

// Takes the cue by value, so the coroutine keeps its own copy across the waits.
QCoro::Task<void> ComposerSave::scheduleSavedNoteReminder(Continuation cue)
{
    if (!cue.payload.as<ContinuationPayload::Note>() || !cue.noteReminderAt)
        co_return;
    // While a reconciliation is going on the cue is left to it and not scheduled separately here.
    if (m_reminders.reconciling()) {
        co_await m_reminders.reconcileReminders();
        co_return;
    }
    // The cue stays saved with its reminder time; the user is told that no alert will come until
    // notifications are enabled.
    if (!m_preferences.systemNotifications()) {
        m_cues.setOperationError(
            QStringLiteral("The Note is saved with a reminder time. Enable System "
                           "notifications in Settings to receive its alert."));
        co_return;
    }
    QPointer<ComposerSave> self(this);
    const auto scheduled = co_await m_notificationService.scheduleNoteReminder(cue);
    if (self && scheduled.isError())
        m_cues.setOperationError(CueOperations::withDescription(
            QStringLiteral("The Note is saved, but its desktop notification could not be "
                           "scheduled. Check System notifications. {0}"),
            platform::message(scheduled.error())));
}

void ComposerSave::showSavedConfirmation(const QString& summary, double seconds)
{
    // Stops the timer of an earlier confirmation, which would otherwise hide this one too soon.
    m_confirmationTask.cancel();
    m_pill.setState(NotchState::transition(m_pill.state(), {NotchEvent::AttachSucceeded{summary}}));
    m_pill.setIsPeekHovered(false);
    m_pill.setDisplayState(NotchDisplayState::peeking);
    QPointer<ComposerSave> self(this);
    m_confirmationTask.schedule(DelayedAction::Seconds(seconds), [self] {
        // The pill may have moved to another state in the meantime, and the timer must not hide
        // that.
        if (!self || self->m_pill.state().kind() != NotchState::Kind::attached)
            return;
        self->m_pill.setDisplayState(NotchDisplayState::hidden);
        // Whether cues are still pending is asked when the time is up, not when the confirmation
        // appears.
        self->m_pill.setState(NotchState::transition(
            self->m_pill.state(),
            {NotchEvent::ConfirmationElapsed{self->m_cues.hasPendingContinuations()}}));
        self->m_pillWaking.refreshForCurrentContext();
    });
}

// ---- Retry. ----

void ComposerSave::retry()
{
    if (!m_saving.failedSave() || m_saving.isSaving())
        return;
    // Set before queueing, so a second retry or a submit is refused until this one ends.
    m_saving.setIsSaving(true);
    QPointer<ComposerSave> self(this);
    // The cue is copied into the task, and the failed save stays in place until the write
    // succeeds.
    m_cues.enqueueMutation([self, cue = *m_saving.failedSave()]() -> QCoro::Task<void> {
        if (self)
            co_await self->runRetriedSave(cue);
    });
}

QCoro::Task<void> ComposerSave::runRetriedSave(Continuation cue)
{
    QPointer<ComposerSave> self(this);
    const StorageResult<SaveOutcome> result = co_await m_repository.save(cue);
    if (!self)
        co_return;
    // The failed save is not cleared here, so the user can retry again.
    if (result.isError()) {
        m_cues.setOperationError(CueOperations::withDescription(
            QStringLiteral(
                "The earlier cue still could not be saved. Its content is kept for Retry. {0}"),
            result.error().message()));
        m_saving.setIsSaving(false);
        m_pillWaking.refreshForCurrentContext();
        co_return;
    }
    const SaveOutcome& outcome = result.value();
    // A newly stored cue gets the preview, visit and reminder steps that settle would have given
    // it. Any other outcome just puts the repository's cue in the list.
    if (outcome.kind == SaveOutcome::Kind::inserted) {
        const Continuation saved = outcome.cue;
        m_cues.upsertContinuation(saved);
        if (m_preferences.automaticLinkPreviews())
            m_previews.fetchLinkPreview(saved.id);
        // Registered anew, because finish dropped the visit when the first attempt failed.
        m_waking.visits().registerPresent(saved.id);
        emit cueStored(saved);
        co_await scheduleSavedNoteReminder(saved);
        if (!self)
            co_return;
    } else {
        m_cues.upsertContinuation(outcome.cue);
    }
    // Reached when the cue is stored or was there already; either way nothing is left to retry,
    // and new cues are accepted again.
    m_saving.setFailedSave(std::nullopt);
    m_cues.setOperationError(std::nullopt);
    m_saving.setIsSaving(false);
    m_pillWaking.refreshForCurrentContext();
}

} // namespace pinwell
