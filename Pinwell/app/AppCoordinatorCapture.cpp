// The capture entry points: the tray menu's "Leave a Cue", the capture hot key and the "leave"
// and "new" URL commands.
#include "Pinwell/app/AppCoordinator.h"

#include "Pinwell/app/OnboardingWindowController.h"
#include "Pinwell/app/PillSurfaces.h"
#include "Pinwell/context/ContextEngine.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/model/ContextKeys.h"
#include "Pinwell/model/UnicodeText.h"
#include "Pinwell/notch-model/ComposerSave.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Platform/Clock.h"
#include "Platform/KeyboardHold.h"
#include "Platform/NextSignal.h"

#include <QPointer>

namespace pinwell {

namespace {

// Used both when no place comes back from the context refresh and when the composer does not end
// up entering a note.
const QString captureRaceText = QStringLiteral(
    "The active place changed before capture finished. Try again in the place you want to keep.");
const QString otherDraftText =
    QStringLiteral("You are writing another note in Pinwell. It was kept.");
const QString otherPlaceText =
    QStringLiteral("A draft from another place is open in Pinwell. It was kept.");

// Both keys must match: two places that share an application key but differ in their page key
// count as different, so a draft kept for one page is not taken for a draft of another.
bool samePlace(const PinwellContext& a, const PinwellContext& b)
{
    return contextKey(a, PinWellScope::application) == contextKey(b, PinWellScope::application) &&
           contextKey(a, PinWellScope::page) == contextKey(b, PinWellScope::page);
}

bool opensLinkByItself(const NotchState& state)
{
    const auto* attaching = std::get_if<NotchState::Attaching>(&state.value);
    return attaching && attaching->type == AttachmentType::link;
}

} // namespace

// The ignored-application case leaves the switch for the last return, so each path yields a text.
// With no default label, compilers that check enum switches can point out a newly added refusal.
QString AppCoordinator::refusalText(CaptureRefusal refusal)
{
    switch (refusal) {
    case CaptureRefusal::onboarding:
        return QStringLiteral("Finish getting started first.");
    case CaptureRefusal::paused:
        return QStringLiteral("Pinwell is paused. Resume Pinwell to leave notes.");
    case CaptureRefusal::ignoredApplication:
        break;
    }
    return QStringLiteral("Pinwell ignores the app in front. Notes are not left there.");
}

// The order decides which reason is told: with Pinwell paused and an ignored app in front, the
// answer is paused. It only reports; showing a notice is left to the caller.
std::optional<AppCoordinator::CaptureRefusal> AppCoordinator::captureRefusal() const
{
    if (m_onboarding->isPresented())
        return CaptureRefusal::onboarding;
    const std::optional<QString> front = frontApplicationID();
    if (m_preferences->isPaused())
        return CaptureRefusal::paused;
    if (m_preferences->isIgnoredApplication(front))
        return CaptureRefusal::ignoredApplication;
    return std::nullopt;
}

// Without text or submit, the request only opens the composer and selects the type. The task is
// not awaited: QCoro starts it at once, and it runs on after this returns.
void AppCoordinator::captureAttachment(AttachmentType type)
{
    capture({type, false, std::nullopt, false});
}

void AppCoordinator::captureFromHotKey()
{
    captureHoldingKeys();
}

// The keys typed after the hot key are held for the composer, which lets them go once it has
// the keyboard; a capture that opens no composer lets them go to the window in front.
QCoro::Task<void> AppCoordinator::captureHoldingKeys()
{
    QPointer<AppCoordinator> self(this);
    // Resume is set, so a composer that already has something in it is reopened as it was instead
    // of being switched to an empty note.
    CaptureRequest request{AttachmentType::note, true, std::nullopt, false};
    co_await capture(std::move(request));
    if (self && self->m_model->displayState() != NotchDisplayState::expanded)
        self->m_environment.keyboardHold.release();
}

void AppCoordinator::captureFromCommand(AttachmentType type, bool resume,
                                        std::optional<QString> text, bool submit)
{
    capture({type, resume, std::move(text), submit});
}

// Checks for a refusal before the composer is touched. A refused capture without submit ends
// silently. captureCurrentPlace does not repeat this check, so whoever calls it directly has to
// make it first.
QCoro::Task<void> AppCoordinator::capture(CaptureRequest request)
{
    if (const auto refusal = captureRefusal()) {
        // A note sent to be saved must not vanish without a word.
        if (request.submit)
            tellNoteNotSaved(refusalText(*refusal));
        co_return;
    }
    co_await captureCurrentPlace(std::move(request));
}

QCoro::Task<void> AppCoordinator::captureCurrentPlace(CaptureRequest request)
{
    QPointer<AppCoordinator> self(this);
    NotchViewModel& model = *m_model;
    // This way skips the context refresh and reopens the composer at the model's current context.
    // While a save is running it is not taken, and the request goes through the full capture
    // below.
    if (request.resume && !model.saving().isSaving() && model.preferredComposerType()) {
        m_pills->openComposer(model.currentContext());
        co_return;
    }
    const std::optional<PinwellContext> place =
        co_await m_contextEngine->refreshContextForCapture();
    // The coordinator can be destroyed while the refresh is awaited. The model reference was
    // reached through it, so neither may be used until this check has passed.
    if (!self)
        co_return;
    if (!place) {
        model.cues().setOperationError(captureRaceText);
        if (request.submit)
            tellNoteNotSaved(captureRaceText);
        co_return;
    }
    // A script's note passes through the composer, but a pass the person left there (closed,
    // or holding only what an earlier command put in) must not stop it: that pass is set
    // aside and offered back once the note has gone through.
    if (request.submit && request.text && model.preferredComposerType() && !isPersonWriting()) {
        // fillComposer overwrites m_commandDraft with the new text, so the old value is put back
        // together with the draft. Say an earlier command left "A" and this one saves "B": without
        // the restore, the returned "A" would be compared with "B" and isPersonWriting would take
        // it for the person's own words.
        const QString commandDraft = m_commandDraft;
        const SetAsideComposerDraft aside = model.setComposerDraftAside();
        co_await fillComposer(*place, std::move(request));
        if (!self)
            co_return;
        // The composer opened for the command is closed before the earlier draft is offered back.
        if (model.displayState() == NotchDisplayState::expanded)
            model.dismiss();
        model.offerComposerDraftBack(aside);
        m_commandDraft = commandDraft;
        co_return;
    }
    co_await fillComposer(*place, std::move(request));
}

// True only when the composer is open in one of three entry states and its trimmed draft is
// neither empty nor what a command put there. With "milk" from a command the answer is false; once
// the person makes it "milk, eggs" it is true.
bool AppCoordinator::isPersonWriting() const
{
    const NotchViewModel& model = *m_model;
    const NotchState::Kind kind = model.state().kind();
    const bool composerOpen =
        model.displayState() == NotchDisplayState::expanded &&
        (kind == NotchState::Kind::enteringNote || kind == NotchState::Kind::attaching ||
         kind == NotchState::Kind::choosingAttachment);
    const QString draft = text::trimmed(model.drafts().noteDraft());
    return composerOpen && !draft.isEmpty() && draft != m_commandDraft;
}

// Takes its arguments by value, so the coroutine keeps its own copies across suspension. The order
// matters: open the composer, wait until its context is resolved, check whose draft came back,
// select the type, then put the text in.
QCoro::Task<void> AppCoordinator::fillComposer(PinwellContext place, CaptureRequest request)
{
    NotchViewModel& model = *m_model;
    m_pills->openComposer(place);
    // False means the coordinator or the model is gone, so nothing more may be touched, not even
    // to tell a reason.
    const bool resolved = co_await waitForCaptureResolution();
    if (!resolved)
        co_return;
    if (request.resume) {
        // A draft that came back is left as it is: returning here keeps selectComposerType from
        // changing what the person was doing. The same holds below for a link that is already
        // being attached when a note was asked for.
        if (model.resumedComposerDraft())
            co_return;
        if (request.type == AttachmentType::note && opensLinkByItself(model.state()))
            co_return;
    }
    // A draft kept from another place comes back with its own place: a note sent to be saved
    // here must not be saved there.
    if (request.submit && model.resumedComposerDraft() &&
        !samePlace(model.captureContextForComposer(), place)) {
        tellNoteNotSaved(otherPlaceText);
        co_return;
    }
    // Must come before the text, because applyCommandText accepts it only while the composer is
    // entering a note.
    model.selectComposerType(request.type);
    if (!request.text)
        co_return;
    if (!applyCommandText(*request.text, request.submit, request.identity)) {
        // applyCommandText refuses for two reasons, and the state tells them apart: still entering
        // a note means another draft was in the way, anything else means the composer never
        // reached note entry.
        if (request.submit)
            tellNoteNotSaved(model.state().kind() == NotchState::Kind::enteringNote
                                 ? otherDraftText
                                 : captureRaceText);
        co_return;
    }
    if (request.submit)
        co_await reportUnsavedLeave();
}

// The signal only says that the flag changed, so the flag is read again each round, and the loop
// also ends when the model has gone. The result is true only if coordinator and model both still
// exist.
QCoro::Task<bool> AppCoordinator::waitForCaptureResolution()
{
    QPointer<AppCoordinator> self(this);
    QPointer<NotchViewModel> model(m_model.get());
    while (model && model->captureResolution().isResolvingCaptureContext()) {
        CaptureResolution* resolution = &model->captureResolution();
        co_await platform::nextSignal(resolution,
                                      &CaptureResolution::isResolvingCaptureContextChanged);
    }
    co_return self&& model;
}

// Returns whether the text was taken, not whether it was saved. An empty draft or one equal to the
// text is accepted, so sending "Call Ann" over a waiting "Call Ann" works, while a waiting "Call
// Bob" is left untouched and gives false.
bool AppCoordinator::applyCommandText(const QString& text, bool submit,
                                      const std::optional<QUuid>& identity)
{
    NotchViewModel& model = *m_model;
    if (model.state().kind() != NotchState::Kind::enteringNote)
        return false;
    const QString draft = text::trimmed(model.drafts().noteDraft());
    if (!draft.isEmpty() && draft != text)
        return false;
    model.drafts().setNoteDraft(text);
    m_commandDraft = text;
    // Saved as the composer saves it: a time it only suggests is not taken as a reminder.
    if (submit)
        model.saveNoteDraft(identity);
    return true;
}

// saveNoteDraft may still be at work when it returns, so the outcome is read only once saving has
// ended. A validation message takes precedence over a failed save, and an empty message stands in
// when the failure left no error text.
QCoro::Task<void> AppCoordinator::reportUnsavedLeave()
{
    QPointer<AppCoordinator> self(this);
    QPointer<NotchViewModel> model(m_model.get());
    while (model && model->saving().isSaving()) {
        SaveStatus* saving = &model->saving();
        co_await platform::nextSignal(saving, &SaveStatus::isSavingChanged);
    }
    if (!self || !model)
        co_return;
    if (model->validationMessage())
        tellNoteNotSaved(*model->validationMessage());
    else if (model->saving().failedSave())
        tellNoteNotSaved(model->cues().operationError().value_or(LocalizedMessage()));
}

// The English reason is kept in m_notSavedReason for code that hands the outcome back to the
// sender, while the notice shows the translated one. Callers reset the field before a capture and
// read it afterwards, so a refusal that bypassed this method would look like success to them.
void AppCoordinator::tellNoteNotSaved(const LocalizedMessage& reason)
{
    m_notSavedReason = reason.english();
    const LanguageStore& language = m_environment.language;
    m_notice.show(language.lookup(QStringLiteral("Note not saved")), reason.text(language));
}

// captureRefusal judges the app in front, so a launcher still showing would be judged in place of
// the app behind it. The check comes before each sleep, so nothing is delayed when no launcher is
// in front. After launcherPolls sleeps the wait ends even if the launcher is still there.
QCoro::Task<void> AppCoordinator::waitForLauncher()
{
    QPointer<AppCoordinator> self(this);
    platform::Clock& clock = m_environment.clock;
    for (int sleeps = 0; sleeps < launcherPolls; ++sleeps) {
        const std::optional<QString> front = frontApplicationID();
        if (!front || !launcherApplicationIDs.contains(*front))
            break;
        co_await clock.sleep(launcherPollInterval);
        if (!self)
            co_return;
    }
}

QCoro::Task<void> AppCoordinator::waitForLauncherToYield(QString text, bool submit,
                                                         std::optional<QUuid> identity)
{
    QPointer<AppCoordinator> self(this);
    co_await waitForLauncher();
    if (!self)
        co_return;
    CaptureRequest request{AttachmentType::note, false, std::move(text), submit, identity};
    co_await capture(std::move(request));
}

// The notes pass through the composer as one note does, one after another in one turn (the
// composer shows only the last), and are written together once all have passed. While the person
// is writing in the composer they take the way of one note each, which refuses them.
QCoro::Task<QStringList> AppCoordinator::saveNotesTogether(QList<WaitingNote> notes)
{
    QPointer<AppCoordinator> self(this);
    co_await waitForLauncher();
    if (!self)
        co_return QStringList(notes.size());
    // Shows one notice for the whole batch but returns the reason once per note: three refused
    // notes give one notice and three equal entries.
    const auto refuseAll = [this, count = notes.size()](const QString& reason) {
        tellNoteNotSaved(reason);
        return QStringList(count, reason);
    };
    if (const auto refusal = captureRefusal())
        co_return refuseAll(refusalText(*refusal));
    NotchViewModel& model = *m_model;
    if (isPersonWriting()) {
        QStringList reasons;
        for (const WaitingNote& note : notes) {
            // Cleared for each note, so that one note's refusal is not reported again for the
            // next.
            m_notSavedReason.reset();
            CaptureRequest request{AttachmentType::note, false, note.text, true, note.identity};
            co_await captureCurrentPlace(std::move(request));
            if (!self)
                co_return QStringList(notes.size());
            reasons.append(m_notSavedReason.value_or(QString()));
        }
        co_return reasons;
    }
    const std::optional<PinwellContext> place =
        co_await m_contextEngine->refreshContextForCapture();
    if (!self)
        co_return QStringList(notes.size());
    if (!place) {
        model.cues().setOperationError(captureRaceText);
        co_return refuseAll(captureRaceText);
    }
    // A pass the person left in the composer is set aside and offered back afterwards.
    const QString commandDraft = m_commandDraft;
    // Stays empty when the composer held nothing, and the closing and restoring at the end are
    // then skipped.
    std::optional<SetAsideComposerDraft> aside;
    if (model.preferredComposerType())
        aside = model.setComposerDraftAside();
    m_pills->openComposer(*place);
    const bool resolved = co_await waitForCaptureResolution();
    if (!resolved)
        co_return QStringList(notes.size());
    QStringList reasons(notes.size());
    if (model.resumedComposerDraft() && !samePlace(model.captureContextForComposer(), *place)) {
        reasons = refuseAll(otherPlaceText);
    } else {
        model.selectComposerType(AttachmentType::note);
        if (model.state().kind() != NotchState::Kind::enteringNote) {
            reasons = refuseAll(captureRaceText);
        } else {
            // Must precede the first saveNoteDraft: the saves made from here on are collected for
            // commitGathered to write together.
            model.composerSave().beginGathering();
            for (qsizetype i = 0; i < notes.size(); ++i) {
                // A message left by the previous note would otherwise be recorded as this note's
                // reason.
                model.setValidationMessage(std::nullopt);
                model.drafts().setNoteDraft(notes[i].text);
                m_commandDraft = notes[i].text;
                model.saveNoteDraft(notes[i].identity);
                reasons[i] = model.validationMessage().value_or(QString());
            }
            const QHash<QUuid, QString> outcomes = co_await model.composerSave().commitGathered();
            if (!self)
                co_return reasons;
            // Outcomes are looked up by identity, so each note needs its own; leaveTogether fills
            // in missing ones. If the second of three notes fails validation, its reason stands
            // and only the first and third are looked up. An identity without an entry gives an
            // empty string, which counts as no refusal.
            for (qsizetype i = 0; i < notes.size(); ++i) {
                if (reasons[i].isEmpty())
                    reasons[i] = outcomes.value(notes[i].identity);
                if (!reasons[i].isEmpty())
                    tellNoteNotSaved(reasons[i]);
            }
        }
    }
    if (aside) {
        if (model.displayState() == NotchDisplayState::expanded)
            model.dismiss();
        model.offerComposerDraftBack(*aside);
        m_commandDraft = commandDraft;
    }
    co_return reasons;
}

} // namespace pinwell
