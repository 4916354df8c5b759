// Link autofill: the address of the page in front offered as the link draft, never over text
// the user typed, and only after a fresh read confirms the browser still shows that page.
#include "NotchViewModel.h"

#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/services/CueContentAccessService.h"

#include <QPointer>

namespace pinwell {

namespace {

bool isAutofillablePage(const PinwellContext& place)
{
    return BrowserPageContext::isSupportedBrowser(place.applicationId) && place.urlString &&
           CueContentAccessService::webURL(*place.urlString);
}

} // namespace

// The engine answers asynchronously whether a page should open as a link; the answer is asked
// for when the place is observed and kept, so that the panel's expansion can decide at once.
// The same page observed again is asked again (unless an answer is still coming): the person may
// have moved the focus into the address field, or out of it, since.
void NotchViewModel::rememberLinkCapturePreference(const PinwellContext& place)
{
    const bool samePlace = m_linkCapturePreference &&
                           m_linkCapturePreference->applicationId == place.applicationId &&
                           m_linkCapturePreference->url == place.urlString;
    if (samePlace && m_linkCapturePreference->asking)
        return;
    if (!samePlace)
        m_linkCapturePreference =
            LinkCapturePreference{place.applicationId, place.urlString, false};
    const quint64 generation = ++m_linkCapturePreferenceGeneration;
    if (m_places && isAutofillablePage(place)) {
        m_linkCapturePreference->asking = true;
        askLinkCapturePreference(place, generation);
    }
}

QCoro::Task<void> NotchViewModel::askLinkCapturePreference(PinwellContext place, quint64 generation)
{
    QPointer<NotchViewModel> self(this);
    PlaceQueries* places = m_places;
    const bool prefers = co_await places->prefersLinkCapture(place);
    if (!self || m_linkCapturePreferenceGeneration != generation || !m_linkCapturePreference)
        co_return;
    m_linkCapturePreference->prefers = prefers;
    m_linkCapturePreference->asking = false;
}

bool NotchViewModel::knownLinkCapturePreference(const PinwellContext& place) const
{
    return m_linkCapturePreference &&
           m_linkCapturePreference->applicationId == place.applicationId &&
           m_linkCapturePreference->url == place.urlString && m_linkCapturePreference->prefers;
}

void NotchViewModel::stageLinkCapture()
{
    const auto kind = m_state.kind();
    if (kind != NotchState::Kind::sleeping && kind != NotchState::Kind::waking)
        return;
    const PinwellContext& place = m_currentContext;
    m_stagedLinkCapture =
        StagedLinkCapture{place.applicationId, place.urlString, knownLinkCapturePreference(place),
                          m_places ? m_places->prepareLinkAutofill(place) : std::nullopt};
}

void NotchViewModel::cancelLinkAutofill()
{
    ++m_linkAutofillGeneration;
    m_linkAutofillCandidate.reset();
}

void NotchViewModel::startLinkAutofill(const PinwellContext& place,
                                       const std::optional<LinkAutofillReader>& stagedReader)
{
    cancelLinkAutofill();
    if (!m_linkDraftUntouched || !m_drafts->linkDraft().isEmpty() || !isAutofillablePage(place))
        return;
    std::optional<LinkAutofillReader> reader = stagedReader;
    if (!reader && m_places)
        reader = m_places->prepareLinkAutofill(place);
    if (!reader || !*reader)
        return;
    // The read starts on the next turn of the event loop, after the opening has finished, so
    // that even an answer at hand finds the composer open.
    QMetaObject::invokeMethod(
        this,
        [this, read = *reader, opening = m_captureSessionID, expected = place.urlString,
         generation = m_linkAutofillGeneration] {
            if (m_linkAutofillGeneration == generation)
                runLinkAutofill(read, opening, expected, generation);
        },
        Qt::QueuedConnection);
}

QCoro::Task<void> NotchViewModel::runLinkAutofill(LinkAutofillReader reader, QUuid openingID,
                                                  std::optional<QString> expected,
                                                  quint64 generation)
{
    QPointer<NotchViewModel> self(this);
    const std::optional<QString> shown = co_await reader();
    if (!self || m_linkAutofillGeneration != generation || m_captureSessionID != openingID ||
        m_displayState != NotchDisplayState::expanded)
        co_return;
    if (!shown || shown != expected)
        co_return;
    m_linkAutofillCandidate = shown;
    const auto* attaching = std::get_if<NotchState::Attaching>(&m_state.value);
    if (attaching && attaching->type == AttachmentType::link)
        applyLinkAutofillCandidate();
}

void NotchViewModel::applyLinkAutofillCandidate()
{
    if (!m_linkDraftUntouched || !m_drafts->linkDraft().isEmpty() || !m_linkAutofillCandidate)
        return;
    writeAutofilledLink(*std::exchange(m_linkAutofillCandidate, std::nullopt));
}

void NotchViewModel::writeAutofilledLink(const QString& text)
{
    m_applyingLinkAutofill = true;
    m_drafts->setLinkDraft(text);
    m_applyingLinkAutofill = false;
    m_suggestedLinkValue = text;
    m_linkDraftUntouched = false;
}

void NotchViewModel::applyOpenTimeLinkAutofill(const PinwellContext& place,
                                               const std::optional<StagedLinkCapture>& staged)
{
    const bool linkFree = (m_linkDraftUntouched && m_drafts->linkDraft().isEmpty()) ||
                          (m_suggestedLinkValue && m_drafts->linkDraft() == *m_suggestedLinkValue);
    const bool draftsFree = linkFree && m_drafts->linkMessageDraft().isEmpty() &&
                            m_drafts->noteDraft().isEmpty() && !m_checklist->hasText() &&
                            !m_drafts->fileDraftURL();
    if (!draftsFree || m_openingCaptureHintOrigin)
        return;
    const bool asksForLink = staged ? staged->selected : knownLinkCapturePreference(place);
    if (!asksForLink || !place.urlString || !CueContentAccessService::webURL(*place.urlString))
        return;
    cancelLinkAutofill();
    writeAutofilledLink(*place.urlString);
    setState({NotchState::Attaching{AttachmentType::link}});
}

void NotchViewModel::linkDraftDidChange()
{
    if (m_applyingLinkAutofill)
        return;
    m_linkDraftUntouched = false;
    m_suggestedLinkValue.reset();
}

} // namespace pinwell
