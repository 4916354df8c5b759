// Turning a submitted composer payload into a new cue and queuing its save.
#include "NotchViewModel.h"

#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/model/ContextKeys.h"
#include "Pinwell/model/ContextMatch.h"
#include "Pinwell/model/CueText.h"

#include <QPointer>

namespace pinwell {

namespace {

// Surrounding whitespace goes, and a text of nothing else counts as no message: "  call back "
// gives "call back", while "   " gives nullopt.
std::optional<QString> trimmedOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

bool isScopeAvailable(PinWellScope scope, const BrowserPageContext& page)
{
    switch (scope) {
    case PinWellScope::browser:
        return true;
    case PinWellScope::page:
        return page.normalizedURLString.has_value();
    case PinWellScope::website:
        return page.domain.has_value();
    // On a browser page the application scope is not on offer, so it ends in false like an unknown
    // value. It is used only when the context is not a browser page.
    case PinWellScope::application:
        break;
    }
    return false;
}

} // namespace

// Returns true when an earlier failed save blocks this one. It explains the refusal beside the
// draft and raises the operation error again, so that Retry is pointed out in both places.
bool NotchViewModel::refuseWhileSaveFailed()
{
    if (!m_saving->failedSave())
        return false;
    setValidationMessage(
        QStringLiteral("Retry or discard the earlier unsaved cue first. This draft is kept."));
    m_cues->setOperationError(QStringLiteral(
        "An earlier cue could not be saved. Its content and destination are kept for Retry."));
    return true;
}

void NotchViewModel::saveComposerPayload(const ContinuationPayload& payload)
{
    // The running save is tested first, so a repeated submission during it is dropped silently,
    // without the message about a failed save.
    if (m_saving->isSaving() || refuseWhileSaveFailed())
        return;
    PinWellScope scope = PinWellScope::application;
    if (const auto page = BrowserPageContext::from(captureContextForComposer())) {
        if (!isScopeAvailable(m_selectedWakeScope, *page)) {
            setValidationMessage(QStringLiteral("Choose an available place."));
            return;
        }
        scope = m_selectedWakeScope;
    }
    prepareCueForSave(payload, scope);
}

// Builds the cue, marks its visit and queues the write. Every refusal comes before isSaving is
// raised; from then on, only the queued save lowers it again.
void NotchViewModel::prepareCueForSave(const ContinuationPayload& payload, PinWellScope scope)
{
    if (m_saving->isSaving())
        return;
    m_leaveItThere->setLeaveItThereConfirmation(std::nullopt);
    const PinwellContext base = m_captureContext ? *m_captureContext : m_pill.currentContext();
    const std::optional<LeaveItThereTarget> destination = m_leaveItThereDestination;

    // The cue's place comes from the chosen destination first, then from the file draft for a
    // file, and otherwise from where the capture began.
    PinwellContext place = base;
    if (destination)
        place = destination->context(now());
    else if (payload.kind() == AttachmentType::file)
        place = fileDraftContext(base);

    // A chosen destination skips this check, which concerns only what could be captured from the
    // current place.
    if (!destination) {
        const AppContextProfile profile = captureProfile(place);
        if (!meetsCaptureRequirement(place, profile)) {
            setValidationMessage(captureRequirementText(profile));
            return;
        }
    }

    Continuation cue;
    cue.id = QUuid::createUuid();
    cue.context = place;
    cue.contextKey = contextKey(place, scope);
    // An empty key is stored as no key, so a cue without a usable key is not taken for one that
    // has a key.
    if (cue.contextKey->isEmpty())
        cue.contextKey.reset();
    cue.wakeScope = scope;
    cue.payload = payload;
    cue.createdAt = QDateTime::currentDateTimeUtc();
    switch (payload.kind()) {
    case AttachmentType::file:
        cue.fileMessage = trimmedOrNone(m_drafts->fileMessageDraft());
        // Only the files after the first go here: of three, mid(1) keeps the second and third.
        // With a single file the field stays unset.
        if (m_drafts->fileDraftAttachments().size() > 1)
            cue.additionalFileAttachments = m_drafts->fileDraftAttachments().mid(1);
        break;
    case AttachmentType::link:
        cue.linkMessage = trimmedOrNone(m_drafts->linkMessageDraft());
        break;
    case AttachmentType::note:
        cue.noteReminderAt = m_noteReading.reminder().date;
        if (cue.noteReminderAt)
            cue.reminderTimeZoneID =
                QString::fromUtf8(m_noteReading.reminder().referenceTimeZone.id());
        break;
    case AttachmentType::checklist:
        break;
    }

    // Cleaned before the cue is copied, so the saving visit, the match below and the queued save
    // all work with the same text.
    cue = cue_text::withCleanWriting(std::move(cue));
    m_saving->setIsSaving(true);
    setValidationMessage(std::nullopt);
    m_waking->setSavingVisit(cue);

    // A cue left here does not wake here until the user has left and come back; one left
    // elsewhere counts as present only when it would wake here too.
    bool registered = false;
    if (!destination || ContextMatch::evaluate(cue, base).score >= requiredMatchScore(cue)) {
        m_waking->visits().registerPresent(cue.id);
        registered = true;
    }

    // The save carries its own copies of the capture session, destination and scope, because the
    // composer may have moved on by the time the queue reaches it. The registered flag lets
    // runQueuedSave carry presence over to a different stored ID.
    QueuedSave save{cue, m_captureSessionID, destination, registered, payload, scope};
    QPointer<NotchViewModel> self(this);
    m_cues->enqueueMutation([self, save]() -> QCoro::Task<void> {
        if (self)
            co_await self->runQueuedSave(save);
    });
}

} // namespace pinwell
