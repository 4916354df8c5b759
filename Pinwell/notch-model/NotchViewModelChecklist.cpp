// Checklist rows of the composer, the draft-wide reset and test, and the checklist library.
#include "NotchViewModel.h"

#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/model/ContextKeys.h"
#include "Pinwell/model/ContextMatch.h"
#include "Pinwell/notch-model/CueOrders.h"

#include <algorithm>

namespace pinwell {

namespace {

// A payload of another type gives a null pointer here, so this also tells callers that the
// checklist may be dereferenced.
bool isChecklistWithSteps(const Continuation& cue)
{
    const auto* checklist = cue.payload.as<ContinuationPayload::Checklist>();
    return checklist && !checklist->items.isEmpty();
}

// Two library entries are the same when they wake in the same place with the same steps.
QStringList libraryKey(const Continuation& cue)
{
    QStringList key;
    if (cue.wakeScope) {
        key << rawValue(*cue.wakeScope) << contextKey(cue.context, *cue.wakeScope);
    } else {
        // Without a wake scope the place is told by application and window title: the name comes
        // first, then the identifier, then "unknown" when both are absent.
        const QString application =
            cue.context.applicationName
                ? *cue.context.applicationName
                : cue.context.applicationId.value_or(QStringLiteral("unknown"));
        key << QStringLiteral("legacy") << placeKeyComponent(application, cue.context.windowTitle);
    }
    // Dereferenced without a test, so only cues that passed isChecklistWithSteps may come here.
    // Texts are compared in order: "milk, eggs" and "eggs, milk" make two entries.
    for (const ChecklistItem& item : cue.payload.as<ContinuationPayload::Checklist>()->items)
        key << item.text;
    return key;
}

} // namespace

bool NotchViewModel::isDraftEmpty() const
{
    // A cue kept for Retry counts as a draft even when the fields are blank, which stops a reused
    // checklist from replacing it.
    if (m_saving->failedSave())
        return false;
    return !composerHasDraft(AttachmentType::note) &&
           !composerHasDraft(AttachmentType::checklist) &&
           !composerHasDraft(AttachmentType::link) && !composerHasDraft(AttachmentType::file);
}

void NotchViewModel::resetComposerDrafts()
{
    m_hasRetainedDraftsAfterSave = false;
    m_lastComposerType = AttachmentType::note;
    m_resumedComposerDraft = false;
    m_checklist->forgetEditing();
    m_drafts->setNoteDraft(QString());
    m_drafts->setLinkDraft(QString());
    m_linkAutofill->forget();
    m_noteReading.reminder().clear();
    m_drafts->setLinkMessageDraft(QString());
    // The checklist starts over with two blank rows, not with none.
    m_checklist->setChecklistDrafts({QString(), QString()});
    m_drafts->clearFileDraft();
    setValidationMessage(std::nullopt);
}

// Lists the completed checklists that match the composer's place closely enough, one for each
// place and set of steps. Empty while the place is still being read or when that read was aborted.
QList<Continuation> NotchViewModel::reusableChecklists() const
{
    if (m_captureResolution->isResolvingCaptureContext() ||
        m_captureResolution->captureResolutionAborted())
        return {};
    const PinwellContext place = captureContextForComposer();
    QList<Continuation> candidates;
    for (const Continuation& cue : m_cues->continuations())
        if (cue.completedAt && isChecklistWithSteps(cue) &&
            ContextMatch::evaluate(cue, place).score >= requiredMatchScore(cue))
            candidates.append(cue);
    // Sorting comes before the duplicates are dropped, because the first cue with a key is the one
    // kept: sorted keys A, B, A leave the first A and B.
    cue_orders::sortReusableChecklists(candidates);
    QList<Continuation> library;
    QSet<QStringList> seen;
    for (const Continuation& cue : std::as_const(candidates)) {
        const QStringList key = libraryKey(cue);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        library.append(cue);
    }
    return library;
}

// The reasons are tested in order, from a place still being read, through one not recognized and a
// page without a usable address, to a library that simply has no match.
QString NotchViewModel::checklistLibraryStatus() const
{
    if (m_captureResolution->isResolvingCaptureContext())
        return QStringLiteral("Checking this place…");
    const PinwellContext place = captureContextForComposer();
    if (m_captureResolution->captureResolutionAborted() ||
        !meetsCaptureRequirement(place, captureProfile(place)))
        return QStringLiteral("This place isn’t recognized yet. Check your recognition settings.");
    const auto page = BrowserPageContext::from(place);
    if (page && !page->normalizedURLString)
        return QStringLiteral(
            "Page recognition is unavailable. Only browser-wide checklists can appear.");
    return QStringLiteral(
        "No completed checklists for this place. Mark a checklist Done to reuse it.");
}

// The cue's own scope wins. A cue without one gets the browser scope when the composer's place is
// a browser page, otherwise the application scope.
PinWellScope NotchViewModel::reusedChecklistScope(const Continuation& cue) const
{
    if (cue.wakeScope)
        return *cue.wakeScope;
    return BrowserPageContext::from(captureContextForComposer()) ? PinWellScope::browser
                                                                 : PinWellScope::application;
}

// Loads a completed checklist into the composer already open on its checklist page. It returns
// false without touching the drafts if any condition fails.
bool NotchViewModel::reuseChecklist(const QUuid& cueID)
{
    const auto* attaching = std::get_if<NotchState::Attaching>(&m_pill.state().value);
    if (m_saving->isSaving() || m_captureResolution->isResolvingCaptureContext() ||
        m_captureResolution->captureResolutionAborted() ||
        m_cues->busyContinuationIDs().contains(cueID) || !attaching ||
        attaching->type != AttachmentType::checklist)
        return false;
    // Tested before the reset below, which would otherwise wipe a note, link, file or checklist
    // still being written.
    if (!isDraftEmpty()) {
        setValidationMessage(
            QStringLiteral("Save or clear your current draft before using this checklist again."));
        return false;
    }
    // The library is worked out again rather than taken from the view, since the place or the cues
    // may have changed since it was shown.
    const QList<Continuation> library = reusableChecklists();
    const auto found = std::find_if(library.begin(), library.end(),
                                    [&](const Continuation& cue) { return cue.id == cueID; });
    if (found == library.end() || !isChecklistWithSteps(*found)) {
        setValidationMessage(QStringLiteral("This checklist is no longer available here."));
        return false;
    }
    const Continuation cue = *found;
    resetComposerDrafts();
    m_checklist->loadChecklistRows(cue);
    setSelectedWakeScope(reusedChecklistScope(cue));
    return true;
}

// Unlike reuseChecklist, this opens the composer itself, at the cue's own place instead of the
// current one, and reports refusals through the operation error.
bool NotchViewModel::openComposerWithChecklist(const QUuid& cueID)
{
    if (m_saving->isSaving() || m_captureResolution->isResolvingCaptureContext() ||
        m_cues->busyContinuationIDs().contains(cueID))
        return false;
    const Continuation* found = findCue(cueID);
    if (!found || !found->completedAt || !isChecklistWithSteps(*found))
        return false;
    if (!isDraftEmpty()) {
        m_cues->setOperationError(
            QStringLiteral("Save or clear your current draft before using this checklist again."));
        return false;
    }
    // Copied because the pointer refers to a cue held elsewhere, and the calls below must not
    // depend on it staying there.
    const Continuation cue = *found;
    const AppContextProfile profile = captureProfile(cue.context);
    if (!meetsCaptureRequirement(cue.context, profile)) {
        m_cues->setOperationError(captureRequirementText(profile));
        return false;
    }
    resetComposerDrafts();
    m_checklist->loadChecklistRows(cue);
    // Raised only while openComposer runs, to mark an opening whose rows are already loaded.
    m_openingSavedChecklist = true;
    openComposer(cue.context, false);
    m_openingSavedChecklist = false;
    // Set after openComposer so that the cue's scope is the one that stands; for a cue without a
    // scope, the choice also depends on the composer's place.
    setSelectedWakeScope(reusedChecklistScope(cue));
    m_cues->setOperationError(std::nullopt);
    m_pill.setState({NotchState::Attaching{AttachmentType::checklist}});
    return true;
}

} // namespace pinwell
