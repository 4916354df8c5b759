// The composer's type, place and wake scope.
#include "NotchViewModel.h"

#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/model/FileManagerPlaces.h"

#include <QPointer>

namespace pinwell {

namespace {

// Attaching counts for a note, a checklist or a link but not for a file, so beginEnteringNote
// refuses to ask for text focus while a file is being attached.
bool isComposerState(const NotchState& state)
{
    switch (state.kind()) {
    case NotchState::Kind::choosingAttachment:
    case NotchState::Kind::enteringNote:
        return true;
    case NotchState::Kind::attaching:
        return std::get<NotchState::Attaching>(state.value).type != AttachmentType::file;
    default:
        return false;
    }
}

// A page's own scopes need its address or its domain; a browser's is always there.
bool isScopeAvailable(PinWellScope scope, const BrowserPageContext& page)
{
    switch (scope) {
    case PinWellScope::browser:
        return true;
    case PinWellScope::page:
        return page.normalizedURLString.has_value();
    case PinWellScope::website:
        return page.domain.has_value();
    case PinWellScope::application:
        // The application scope falls out to false. This check runs only once a browser page is
        // known, so application can't be picked for a page; saveComposerPayload uses it when there
        // is no page.
        break;
    }
    return false;
}

} // namespace

bool NotchViewModel::composerHasDraft(AttachmentType type) const
{
    switch (type) {
    case AttachmentType::note:
        return !m_drafts->noteDraft().isEmpty();
    case AttachmentType::checklist:
        return m_checklist->hasText();
    case AttachmentType::link:
        // An address or a message alone is enough for a link to count as a draft.
        return !m_drafts->linkDraft().isEmpty() || !m_drafts->linkMessageDraft().isEmpty();
    case AttachmentType::file:
        return m_drafts->hasFileDraft();
    }
    return false;
}

// Picks the composer type whose draft should be shown next. The last used type wins if it holds a
// draft; otherwise the first type in the fixed order below does. With link as the last type but
// empty, and drafts in checklist and file, the answer is checklist. Without a capture context the
// answer is empty, even when drafts hold text.
std::optional<AttachmentType> NotchViewModel::preferredComposerType() const
{
    if (!m_captureContext)
        return std::nullopt;
    if (composerHasDraft(m_lastComposerType))
        return m_lastComposerType;
    for (const AttachmentType type : {AttachmentType::note, AttachmentType::checklist,
                                      AttachmentType::link, AttachmentType::file})
        if (composerHasDraft(type))
            return type;
    return std::nullopt;
}

// Lifts the note draft and its place out of the composer so that offerComposerDraftBack can
// restore them later. Checklist, link and file drafts are not part of the result and stay where
// they are.
SetAsideComposerDraft NotchViewModel::setComposerDraftAside()
{
    // The copy has to be complete before the lines below it, which overwrite the note, the capture
    // context and the retained flag it reads.
    SetAsideComposerDraft draft{m_drafts->noteDraft(),
                                m_noteReading.reminder().date,
                                m_noteReading.reminder().acceptedSuggestion,
                                m_captureContext,
                                m_lastComposerType,
                                m_selectedWakeScope,
                                m_hasRetainedDraftsAfterSave};
    m_drafts->setNoteDraft(QString());
    setCaptureContext(std::nullopt);
    m_hasRetainedDraftsAfterSave = false;
    return draft;
}

void NotchViewModel::offerComposerDraftBack(const SetAsideComposerDraft& draft)
{
    m_drafts->setNoteDraft(draft.note);
    // The date and the accepted suggestion are written after the text, so the draft ends up with
    // the stored values whatever setting the text does to them.
    m_noteReading.reminder().date = draft.noteReminder;
    m_noteReading.reminder().acceptedSuggestion = draft.acceptedSuggestion;
    // A draft set aside without a place brings back its note and reminder alone; the current type,
    // scope and retained flag are kept.
    if (!draft.place)
        return;
    setCaptureContext(draft.place);
    m_lastComposerType = draft.type;
    setSelectedWakeScope(draft.scope);
    m_hasRetainedDraftsAfterSave = draft.retained;
}

void NotchViewModel::selectComposerType(AttachmentType type)
{
    if (m_saving->isSaving())
        return;
    if (type != AttachmentType::file)
        m_drafts->setShowsFileShelf(false);
    // A fresh id makes any text focus still waiting from an earlier selection stale. It has to be
    // set before requestDeferredTextFocus copies it.
    m_editorFocusRequestID = QUuid::createUuid();
    // This compares with the previous type, so it must run before m_lastComposerType is
    // overwritten. Selecting the checklist again while it is already the last type skips it.
    if (type == AttachmentType::checklist && m_lastComposerType != AttachmentType::checklist)
        m_checklist->keepEditingForRestoration();
    m_lastComposerType = type;
    setValidationMessage(std::nullopt);

    switch (type) {
    case AttachmentType::note:
        // The context is worked out before setState replaces the state, so a switch away from a
        // dropped file can still start the note with that file's folder context.
        m_pill.setState({NotchState::EnteringNote{captureContextForComposer()}});
        break;
    case AttachmentType::link:
        m_linkAutofill->applyCandidate();
        m_pill.setState({NotchState::Attaching{type}});
        break;
    case AttachmentType::checklist:
    case AttachmentType::file:
        m_pill.setState({NotchState::Attaching{type}});
        break;
    }

    // A file gets no focus request, and neither does any type while the place is still being
    // resolved.
    if (type == AttachmentType::file || m_captureResolution->isResolvingCaptureContext())
        return;
    m_panelRequests.requestInteractionFocus();
    // The checklist gets interaction focus but not the delayed text focus.
    if (type == AttachmentType::checklist)
        return;
    requestDeferredTextFocus(type);
}

// Focus follows once the composer has had time to show the field; a newer request, a new
// opening or a type change makes this one do nothing.
void NotchViewModel::requestDeferredTextFocus(AttachmentType type)
{
    // Both ids are copied now and compared again when the delay ends; a difference means that the
    // request has been overtaken.
    const QUuid session = m_captureSessionID;
    const QUuid request = m_editorFocusRequestID;
    QPointer<NotchViewModel> self(this);
    m_editorFocusTask.schedule(
        DelayedAction::Seconds(editorFocusDelaySeconds), [self, session, request, type] {
            // The guarded pointer is tested first because the other conditions read through it,
            // and the model may be gone by the time the delay ends.
            if (!self || self->m_captureResolution->isResolvingCaptureContext() ||
                self->m_pill.displayState() != NotchDisplayState::expanded ||
                self->m_captureSessionID != session || self->m_editorFocusRequestID != request ||
                self->m_lastComposerType != type)
                return;
            self->m_panelRequests.requestTextFocus();
        });
}

// Returns whether text focus was requested. On false nothing has changed, so a caller can treat
// the call as not handled.
bool NotchViewModel::beginEnteringNote()
{
    if (m_pill.displayState() != NotchDisplayState::expanded || m_saving->isSaving() ||
        m_captureResolution->isResolvingCaptureContext() ||
        m_captureResolution->captureResolutionAborted() || !isComposerState(m_pill.state()))
        return false;
    m_panelRequests.requestTextFocus();
    return true;
}

// The captured place comes before the one the pill currently shows. While a file is being
// attached, the place also passes through fileDraftContext.
PinwellContext NotchViewModel::captureContextForComposer() const
{
    const PinwellContext& place = m_captureContext ? *m_captureContext : m_pill.currentContext();
    const auto* attaching = std::get_if<NotchState::Attaching>(&m_pill.state().value);
    if (attaching && attaching->type == AttachmentType::file)
        return fileDraftContext(place);
    return place;
}

// For a dropped file in a file manager with a valid folder, the selected item is taken out so that
// the cue belongs to the folder and not to whatever happens to be selected. If one of the
// conditions fails, the place comes back unchanged.
PinwellContext NotchViewModel::fileDraftContext(const PinwellContext& place) const
{
    if (!m_drafts->fileDraftWasDropped() || !isFileManagerApplication(place.applicationId) ||
        !place.fileManagerFolder ||
        !FileManagerFolderContext::validated(place.fileManagerFolder->normalizedURL,
                                             place.fileManagerFolder->displayName))
        return place;
    PinwellContext folder = place;
    folder.fileManagerSelectedItem = std::nullopt;
    folder.fileManagerSelectionState = FileManagerSelectionState::none;
    return folder;
}

void NotchViewModel::selectWakeScope(PinWellScope scope)
{
    if (m_saving->isSaving())
        return;
    const auto page = BrowserPageContext::from(captureContextForComposer());
    // Without a browser page, or with a scope that the page can't offer, the earlier choice stays
    // and no message appears.
    if (!page || !isScopeAvailable(scope, *page))
        return;
    setSelectedWakeScope(scope);
    setValidationMessage(std::nullopt);
}

void NotchViewModel::saveComposerPayload(const ContinuationPayload& payload,
                                         const std::optional<QUuid>& identity)
{
    if (m_composerSave->refusesNewCue())
        return;
    // A place that isn't a browser page is saved with the application scope, whatever
    // m_selectedWakeScope holds.
    PinWellScope scope = PinWellScope::application;
    if (const auto page = BrowserPageContext::from(captureContextForComposer())) {
        // The scope is checked again at save time because the place can differ from the one it was
        // chosen for. With website selected and a page that has no domain, the message appears and
        // nothing is submitted.
        if (!isScopeAvailable(m_selectedWakeScope, *page)) {
            setValidationMessage(QStringLiteral("Choose an available place."));
            return;
        }
        scope = m_selectedWakeScope;
    }
    m_composerSave->submit(payload, scope, std::nullopt, identity);
}

// ---- The note draft's reminder and completion. ----

void NotchViewModel::setReminderDraftDate(const QDateTime& date)
{
    setValidationMessage(m_noteReading.chooseDate(date, m_drafts->noteDraft()));
}

void NotchViewModel::noteDraftDidChange()
{
    m_noteReading.noteChanged();
    setValidationMessage(std::nullopt);
}

std::optional<QString> NotchViewModel::localCompletionSuggestion() const
{
    const auto kind = m_pill.state().kind();
    const auto* attaching = std::get_if<NotchState::Attaching>(&m_pill.state().value);
    const bool notePlace = kind == NotchState::Kind::choosingAttachment ||
                           kind == NotchState::Kind::enteringNote ||
                           (attaching && attaching->type == AttachmentType::note);
    if (!notePlace || m_saving->isSaving())
        return std::nullopt;
    return m_noteReading.completionSuggestion(m_drafts->noteDraft());
}

bool NotchViewModel::dismissCompletionSuggestion()
{
    // Asking for the suggestion first also applies its conditions on state and saving, so nothing
    // is dismissed that could not have been offered.
    if (!localCompletionSuggestion())
        return false;
    m_noteReading.dismissCompletion(m_drafts->noteDraft());
    emit changed();
    return true;
}

void NotchViewModel::recordLocalCompletion(const Continuation& cue)
{
    if (m_noteReading.learnCompletion(cue))
        emit changed();
}

} // namespace pinwell
