// What follows a queued save: the cue list, the user's confirmation, failures and Retry.
#include "NotchViewModel.h"

#include "Pinwell/storage/PinwellPreferences.h"

#include <QPointer>

namespace pinwell {

// The target is a variant: a website is named by its domain, every other kind of place by its
// name.
QString NotchViewModel::destinationName(const LeaveItThereTarget& target)
{
    return std::visit(
        [](const auto& place) -> QString {
            using T = std::decay_t<decltype(place)>;
            // The branch must be chosen at compile time, because the lambda is instantiated for
            // each alternative and the branch not taken need not compile for it. T is the bare
            // type, without the const reference.
            if constexpr (std::is_same_v<T, LeaveItThereTarget::Website>)
                return place.domain;
            else
                return place.name;
        },
        target.value);
}

// Tells whether the composer is still in the capture a save was submitted from. Saves finish
// later, so messages and draft resets meant for that composer depend on this check.
bool NotchViewModel::belongsToCurrentCapture(const QUuid& submissionCapture) const
{
    return m_captureSessionID == submissionCapture;
}

// Stores the cue and handles three endings: an error, a duplicate, or a saved cue. Each ending
// that still has a view model goes through finishSave, since isSaving would otherwise stay true
// and block further saves.
QCoro::Task<void> NotchViewModel::runQueuedSave(QueuedSave save)
{
    QPointer<NotchViewModel> self(this);
    const StorageResult<SaveOutcome> result = co_await m_repository.save(save.cue);
    if (!self)
        co_return;

    if (result.isError()) {
        const QString description = result.error().message();
        // Within the same capture the draft is still in the composer, so a message there is
        // enough. After the capture has changed, the cue itself is kept as the failed save, and
        // refuseWhileSaveFailed then holds back new saves until it is dealt with.
        if (belongsToCurrentCapture(save.submissionCapture)) {
            setValidationMessage(withDescription(
                QStringLiteral(
                    "Pinwell could not leave this here. Your draft is kept; try again. {0}"),
                description));
        } else {
            m_saving->setFailedSave(save.cue);
            m_cues->setOperationError(withDescription(
                QStringLiteral("An earlier cue could not be saved. Its content and destination "
                               "are kept for Retry. {0}"),
                description));
        }
        finishSave(save.cue);
        co_return;
    }

    const SaveOutcome& outcome = result.value();
    // The repository answers with the cue that already exists, and that one goes into the list.
    // The draft is left alone, so the user can change it and submit again.
    if (outcome.kind == SaveOutcome::Kind::duplicate) {
        m_cues->upsertContinuation(outcome.cue);
        if (belongsToCurrentCapture(save.submissionCapture)) {
            if (save.destination)
                setValidationMessage(
                    localized(QStringLiteral(
                                  "That cue is already waiting in {0}. Your draft has been kept."))
                        .replace(QStringLiteral("{0}"), destinationName(*save.destination)));
            else
                setValidationMessage(
                    QStringLiteral("That cue is already waiting here. Your draft has been kept."));
        }
        finishSave(save.cue);
        co_return;
    }

    const Continuation saved = outcome.cue;
    // The place icon is requested whatever the link preview setting says; only fetchLinkPreview
    // below depends on automaticLinkPreviews.
    if (const auto key = LinkPreviews::placeIconKey(saved))
        m_previews->requestPlaceIcon(*key);
    recordLocalCompletion(saved);
    // The cue has to be in the list before the reminder is scheduled and before finishSave looks
    // it up: reconcileReminders passes on the whole list, and finishSave forgets the visit of a
    // cue it cannot find.
    m_cues->upsertContinuation(saved);
    if (m_preferences.automaticLinkPreviews())
        m_previews->fetchLinkPreview(saved.id);
    // The stored cue can carry another ID than the submitted one, whose visit was registered
    // before the save. Presence is then registered under the stored ID as well, and finishSave
    // drops the submitted ID if no cue in the list has it.
    if (saved.id != save.cue.id && save.registeredPresent)
        m_waking->visits().registerPresent(saved.id);
    co_await scheduleSavedNoteReminder(saved);
    if (!self)
        co_return;
    // Checked after the wait, because the user may have begun another capture meanwhile. In that
    // case the cue stays saved, but the new drafts are not cleared and no confirmation appears.
    if (belongsToCurrentCapture(save.submissionCapture))
        completeSavedCue(save);
    finishSave(save.cue);
}

// Clears the submitted drafts, plays the sound if it is enabled, then either dismisses the notch
// or shows a confirmation.
void NotchViewModel::completeSavedCue(const QueuedSave& save)
{
    resetDraftsAfterSave(save.payload.kind());
    if (m_preferences.confirmationSound() && m_playSound)
        m_playSound(m_preferences.cueSavedSound());
    if (!m_preferences.showAttachedConfirmation()) {
        dismiss();
        return;
    }
    m_leaveItThere->setLeaveItThereConfirmation(save.destination);
    QString summary;
    // A chosen destination decides the text and the scope is ignored: a place named Notes gives
    // "Left · Notes". The template is localized before {0} is filled in, so the lookup does not
    // depend on the name.
    if (save.destination) {
        summary = localized(QStringLiteral("Left · {0}"))
                      .replace(QStringLiteral("{0}"), destinationName(*save.destination));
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

void NotchViewModel::finishSave(const Continuation& submitted)
{
    m_waking->setSavingVisit(std::nullopt);
    // Runs after the list has been updated. A submitted ID missing from it belongs to a failed
    // save, or to one answered with another cue, and its visit would otherwise linger.
    if (!findCue(submitted.id))
        m_waking->visits().forgetVisits({submitted.id});
    // Lowered before the refresh, because wakeDueReminders refuses to show anything while a save
    // is running.
    m_saving->setIsSaving(false);
    m_pillWaking->refreshForCurrentContext();
}

// Arranges the alert for a saved note by one of two routes: the reconciling service if there is
// one, otherwise a single notification. The cue is already stored, so a problem here is only
// reported and undoes nothing.
QCoro::Task<void> NotchViewModel::scheduleSavedNoteReminder(Continuation cue)
{
    if (!cue.payload.as<ContinuationPayload::Note>() || !cue.noteReminderAt)
        co_return;
    if (reconciling()) {
        // The service receives the whole cue list rather than this cue, so callers must have put
        // the cue into the list first, as both save paths do.
        co_await reconcileReminders();
        co_return;
    }
    if (!m_preferences.systemNotifications()) {
        m_cues->setOperationError(
            QStringLiteral("The Note is saved with a reminder time. Enable System "
                           "notifications in Settings to receive its alert."));
        co_return;
    }
    QPointer<NotchViewModel> self(this);
    const auto scheduled = co_await m_notificationService.scheduleNoteReminder(cue);
    if (self && scheduled.isError())
        m_cues->setOperationError(withDescription(
            QStringLiteral("The Note is saved, but its desktop notification could not be "
                           "scheduled. Check System notifications. {0}"),
            platform::message(scheduled.error())));
}

void NotchViewModel::resetDraftsAfterSave(AttachmentType type)
{
    switch (type) {
    case AttachmentType::note:
        m_drafts->setNoteDraft(QString());
        m_noteReading.reminder().clear();
        break;
    case AttachmentType::checklist:
        m_checklist->setChecklistDrafts({QString(), QString()});
        m_checklist->forgetEditing();
        break;
    case AttachmentType::link:
        m_drafts->setLinkDraft(QString());
        m_drafts->setLinkMessageDraft(QString());
        m_linkAutofill->forget();
        break;
    case AttachmentType::file:
        m_drafts->clearFileDraft();
        break;
    }
    setValidationMessage(std::nullopt);
    m_resumedComposerDraft = false;
    // Asked only after the saved type's drafts have been cleared, so that the answer reflects what
    // remains. With no type preferred, the retained flag is false and the composer type falls back
    // to note.
    const std::optional<AttachmentType> kept = preferredComposerType();
    m_hasRetainedDraftsAfterSave = kept.has_value();
    m_lastComposerType = kept.value_or(AttachmentType::note);
}

void NotchViewModel::showSavedConfirmation(const QString& summary, double seconds)
{
    // Cancelled first, so that an earlier confirmation's timer cannot cut this one short.
    m_saveConfirmationTask.cancel();
    m_pill.setState(NotchState::transition(m_pill.state(), {NotchEvent::AttachSucceeded{summary}}));
    m_pill.setIsPeekHovered(false);
    m_pill.setDisplayState(NotchDisplayState::peeking);
    QPointer<NotchViewModel> self(this);
    m_saveConfirmationTask.schedule(DelayedAction::Seconds(seconds), [self] {
        // If the pill has left the attached state before the time is up, something else is on show
        // and must not be hidden.
        if (!self || self->m_pill.state().kind() != NotchState::Kind::attached)
            return;
        self->m_pill.setDisplayState(NotchDisplayState::hidden);
        // Whether cues are pending is read when the timer fires, not when it is set, so the next
        // state matches the list at that moment.
        self->m_pill.setState(NotchState::transition(
            self->m_pill.state(),
            {NotchEvent::ConfirmationElapsed{self->m_cues->hasPendingContinuations()}}));
        self->m_pillWaking->refreshForCurrentContext();
    });
}

void NotchViewModel::retryFailedSave()
{
    if (!m_saving->failedSave() || m_saving->isSaving())
        return;
    // Raised before the mutation is queued, so a second Retry, or a new save from the composer, is
    // turned away while this one waits.
    m_saving->setIsSaving(true);
    QPointer<NotchViewModel> self(this);
    m_cues->enqueueMutation([self, cue = *m_saving->failedSave()]() -> QCoro::Task<void> {
        if (self)
            co_await self->runRetriedSave(cue);
    });
}

QCoro::Task<void> NotchViewModel::runRetriedSave(Continuation cue)
{
    QPointer<NotchViewModel> self(this);
    const StorageResult<SaveOutcome> result = co_await m_repository.save(cue);
    if (!self)
        co_return;
    // The failed save is not cleared on this path, so Retry stays possible and new composer saves
    // stay blocked.
    if (result.isError()) {
        m_cues->setOperationError(withDescription(
            QStringLiteral(
                "The earlier cue still could not be saved. Its content is kept for Retry. {0}"),
            result.error().message()));
        m_saving->setIsSaving(false);
        m_pillWaking->refreshForCurrentContext();
        co_return;
    }
    const SaveOutcome& outcome = result.value();
    // Only a newly inserted cue gets a preview, a registered visit, a completion record and a
    // reminder. Any other outcome just updates the list with the cue the repository returned.
    if (outcome.kind == SaveOutcome::Kind::inserted) {
        const Continuation saved = outcome.cue;
        m_cues->upsertContinuation(saved);
        if (m_preferences.automaticLinkPreviews())
            m_previews->fetchLinkPreview(saved.id);
        m_waking->visits().registerPresent(saved.id);
        recordLocalCompletion(saved);
        co_await scheduleSavedNoteReminder(saved);
        if (!self)
            co_return;
    } else {
        m_cues->upsertContinuation(outcome.cue);
    }
    // Reached for an inserted cue and for one already stored, since either way nothing is left to
    // retry. Clearing the failed save lets saveComposerPayload through again.
    m_saving->setFailedSave(std::nullopt);
    m_cues->setOperationError(std::nullopt);
    m_saving->setIsSaving(false);
    m_pillWaking->refreshForCurrentContext();
}

} // namespace pinwell
