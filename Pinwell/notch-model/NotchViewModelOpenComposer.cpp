// Opening the composer: resuming a kept draft, or a fresh pass at a place.
#include "NotchViewModel.h"

#include "Pinwell/model/BrowserPageContext.h"

namespace pinwell {

namespace {

// What is known of a place before its capture-time read: the application and the display.
PinwellContext reducedCaptureContext(const PinwellContext& place)
{
    // Only these four fields are carried over. The page address stays unset, so the composer does
    // not hold an address that the read has yet to confirm.
    PinwellContext reduced;
    reduced.applicationId = place.applicationId;
    reduced.applicationName = place.applicationName;
    reduced.displayIdentifier = place.displayIdentifier;
    reduced.createdAt = place.createdAt;
    return reduced;
}

// Picks the narrowest scope the place supports: page with a normalized address, website with only
// a domain, browser with neither, and application when no page can be made of the place.
PinWellScope defaultWakeScope(const PinwellContext& place)
{
    const auto page = BrowserPageContext::from(place);
    if (!page)
        return PinWellScope::application;
    if (page->normalizedURLString)
        return PinWellScope::page;
    if (page->domain)
        return PinWellScope::website;
    return PinWellScope::browser;
}

} // namespace

// Either resumes the kept draft in its earlier capture context and returns, or starts afresh at
// the given place. Both ways take a new session ID, which tells late answers of an earlier opening
// apart, and both expand the pill only after its state is set.
void NotchViewModel::openComposer(const PinwellContext& place, bool resume)
{
    m_pill.setIsCaptureHint(false);
    m_drafts->setShowsFileShelf(false);
    m_resumedComposerDraft = false;

    // Resuming needs a kept type, a capture context and no running save; if one is missing, even a
    // call with resume set goes on to the fresh pass. Drafts retained after a save are resumed
    // without being asked for.
    const std::optional<AttachmentType> kept = preferredComposerType();
    if ((resume || m_hasRetainedDraftsAfterSave) && !m_saving->isSaving() && kept &&
        m_captureContext) {
        const AttachmentType type = *kept;
        if (type == AttachmentType::checklist)
            m_checklist->keepEditingForRestoration();
        m_captureResolution->cancel();
        m_captureSessionID = QUuid::createUuid();
        m_pill.setReminder(std::nullopt);
        m_pill.setPresentedCueIDs({});
        m_resumedComposerDraft = true;
        m_lastComposerType = type;
        if (type == AttachmentType::note)
            m_pill.setState({NotchState::EnteringNote{*m_captureContext}});
        else
            m_pill.setState({NotchState::Attaching{type}});
        m_pill.setDisplayState(NotchDisplayState::expanded);
        return;
    }

    m_lastComposerType = AttachmentType::note;
    m_captureResolution->cancel();
    m_captureResolution->clearAbort();

    m_pill.setCurrentContext(place);
    setCaptureContext(place);

    const AppContextProfile profile = captureProfile(place);
    const QString requirement = captureRequirementText(profile);
    // Only the requirement's own message is cleared, so a message about something else stays.
    if (!meetsCaptureRequirement(place, profile))
        setValidationMessage(requirement);
    else if (m_validationMessage == requirement)
        setValidationMessage(std::nullopt);

    m_captureSessionID = QUuid::createUuid();
    m_pill.setReminder(std::nullopt);

    const std::optional<LinkAutofill::Staged> staged = m_linkAutofill->takeStaged(place);
    if (!m_openingCaptureHintOrigin)
        m_linkAutofill->start(place, staged ? staged->read : std::nullopt, m_captureSessionID);

    m_pill.setPresentedCueIDs({});
    // The scope is chosen while the full place is still set, before the context may be reduced for
    // the read below.
    setSelectedWakeScope(defaultWakeScope(captureContextForComposer()));
    m_pill.setState({NotchState::EnteringNote{place}});
    // The note state set above is replaced by the link state only if writeAtOpening succeeds. It
    // is the last operand, so it isn't called while a note, checklist or file draft exists.
    const bool draftsFree =
        m_drafts->noteDraft().isEmpty() && !m_checklist->hasText() && !m_drafts->fileDraftURL();
    if (draftsFree && !m_openingCaptureHintOrigin && m_linkAutofill->writeAtOpening(place, staged))
        m_pill.setState({NotchState::Attaching{AttachmentType::link}});
    m_pill.setDisplayState(NotchDisplayState::expanded);

    const bool needsRead =
        profile.requiredCaptureCapability.has_value() || profile.refreshBeforeCapture;
    // The read gets the full place, while the capture context is reduced first. The session ID
    // passed along ties the read to this opening.
    if (!m_openingCaptureHintOrigin && !m_openingSavedChecklist && needsRead && m_places) {
        setCaptureContext(reducedCaptureContext(place));
        m_captureResolution->start(profile, place, m_captureSessionID);
    }

    if (m_saving->failedSave())
        m_cues->setOperationError(
            QStringLiteral("An earlier cue could not be saved. Its content is kept for Retry."));
}

// The pill expands over the place in front: the link autofill notes what it knows of it.
void NotchViewModel::stageLinkCapture()
{
    // In other states, such as an open composer, nothing new is staged.
    const auto kind = m_pill.state().kind();
    if (kind != NotchState::Kind::sleeping && kind != NotchState::Kind::waking)
        return;
    m_linkAutofill->stage(m_pill.currentContext());
}

} // namespace pinwell
