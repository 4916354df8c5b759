// Checklist rows of the composer, the draft-wide reset and test, and the checklist library.
#include "NotchViewModel.h"

#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/model/ContextKeys.h"
#include "Pinwell/model/ContextMatch.h"
#include "Pinwell/notch-model/CueOrders.h"

#include <algorithm>

namespace pinwell {

namespace {

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QStringList splitLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(u'\r'), QChar(u'\n'));
    QStringList parts{QString()};
    for (const QChar c : std::as_const(text)) {
        if (isLineBreak(c))
            parts.append(QString());
        else
            parts.last().append(c);
    }
    return parts;
}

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
        const QString application =
            cue.context.applicationName
                ? *cue.context.applicationName
                : cue.context.applicationId.value_or(QStringLiteral("unknown"));
        key << QStringLiteral("legacy") << placeKeyComponent(application, cue.context.windowTitle);
    }
    for (const ChecklistItem& item : cue.payload.as<ContinuationPayload::Checklist>()->items)
        key << item.text;
    return key;
}

} // namespace

void NotchViewModel::syncChecklistRowIDs()
{
    const qsizetype rows = m_checklistDrafts.size();
    if (m_checklistRowIDs.size() > rows)
        m_checklistRowIDs.resize(rows);
    while (m_checklistRowIDs.size() < rows)
        m_checklistRowIDs.append(QUuid::createUuid());
}

std::optional<int> NotchViewModel::checklistRowIndex(const QUuid& rowID) const
{
    const qsizetype index = m_checklistRowIDs.indexOf(rowID);
    if (index < 0)
        return std::nullopt;
    return int(index);
}

std::optional<QString> NotchViewModel::checklistRowText(const QUuid& rowID) const
{
    const auto index = checklistRowIndex(rowID);
    if (!index || *index >= m_checklistDrafts.size())
        return std::nullopt;
    return m_checklistDrafts.at(*index);
}

std::optional<QUuid> NotchViewModel::setChecklistRowText(const QString& text, const QUuid& rowID)
{
    const auto index = checklistRowIndex(rowID);
    if (m_saving->isSaving() || !index || *index >= m_checklistDrafts.size())
        return std::nullopt;
    const QStringList parts = splitLines(text);
    QStringList rows = m_checklistDrafts;
    if (parts.size() < 2) {
        rows[*index] = text;
        setChecklistDrafts(rows);
        return std::nullopt;
    }
    if (parts.size() == 2 && parts.at(1).isEmpty()) {
        rows[*index] = parts.at(0);
        setChecklistDrafts(rows);
        return advanceChecklistRow(rowID);
    }
    QList<QUuid> newIDs;
    for (qsizetype i = 1; i < parts.size(); ++i)
        newIDs.append(QUuid::createUuid());
    for (qsizetype i = 0; i < newIDs.size(); ++i)
        m_checklistRowIDs.insert(*index + 1 + i, newIDs.at(i));
    rows[*index] = parts.at(0);
    for (qsizetype i = 1; i < parts.size(); ++i)
        rows.insert(*index + i, parts.at(i));
    setChecklistDrafts(rows);
    return newIDs.last();
}

std::optional<QUuid> NotchViewModel::advanceChecklistRow(const QUuid& rowID)
{
    const auto index = checklistRowIndex(rowID);
    if (m_saving->isSaving() || !index || *index >= m_checklistDrafts.size())
        return std::nullopt;
    if (*index + 1 < m_checklistDrafts.size())
        return m_checklistRowIDs.value(*index + 1);
    if (m_checklistDrafts.at(*index).trimmed().isEmpty())
        return rowID;
    addChecklistRow();
    return m_checklistRowIDs.last();
}

void NotchViewModel::addChecklistRow()
{
    if (m_saving->isSaving())
        return;
    setChecklistDrafts(m_checklistDrafts + QStringList{QString()});
}

bool NotchViewModel::isDraftEmpty() const
{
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
    m_checklistEditingRowID.reset();
    m_checklistSelections.clear();
    m_pendingChecklistRestoration.reset();
    setNoteDraft(QString());
    setLinkDraft(QString());
    m_linkDraftUntouched = true;
    m_suggestedLinkValue.reset();
    cancelLinkAutofill();
    m_noteReading.reminder().clear();
    setLinkMessageDraft(QString());
    setFileDraftAttachments({});
    setChecklistDrafts({QString(), QString()});
    setFileDraftURL(std::nullopt);
    setFileMessageDraft(QString());
    m_droppedFileBookmark.reset();
    m_fileDraftWasDropped = false;
    setValidationMessage(std::nullopt);
}

QList<Continuation> NotchViewModel::reusableChecklists() const
{
    if (m_isResolvingCaptureContext || m_captureResolutionAborted)
        return {};
    const PinwellContext place = captureContextForComposer();
    QList<Continuation> candidates;
    for (const Continuation& cue : m_cues->continuations())
        if (cue.completedAt && isChecklistWithSteps(cue) &&
            ContextMatch::evaluate(cue, place).score >= requiredMatchScore(cue))
            candidates.append(cue);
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

QString NotchViewModel::checklistLibraryStatus() const
{
    if (m_isResolvingCaptureContext)
        return QStringLiteral("Checking this place…");
    const PinwellContext place = captureContextForComposer();
    if (m_captureResolutionAborted || !meetsCaptureRequirement(place, captureProfile(place)))
        return QStringLiteral("This place isn’t recognized yet. Check your recognition settings.");
    const auto page = BrowserPageContext::from(place);
    if (page && !page->normalizedURLString)
        return QStringLiteral(
            "Page recognition is unavailable. Only browser-wide checklists can appear.");
    return QStringLiteral(
        "No completed checklists for this place. Mark a checklist Done to reuse it.");
}

void NotchViewModel::loadChecklistRows(const Continuation& cue)
{
    QStringList rows;
    m_checklistRowIDs.clear();
    for (const ChecklistItem& item : cue.payload.as<ContinuationPayload::Checklist>()->items) {
        rows.append(item.text);
        m_checklistRowIDs.append(QUuid::createUuid());
    }
    setChecklistDrafts(rows);
}

PinWellScope NotchViewModel::reusedChecklistScope(const Continuation& cue) const
{
    if (cue.wakeScope)
        return *cue.wakeScope;
    return BrowserPageContext::from(captureContextForComposer()) ? PinWellScope::browser
                                                                 : PinWellScope::application;
}

bool NotchViewModel::reuseChecklist(const QUuid& cueID)
{
    const auto* attaching = std::get_if<NotchState::Attaching>(&m_state.value);
    if (m_saving->isSaving() || m_isResolvingCaptureContext || m_captureResolutionAborted ||
        m_cues->busyContinuationIDs().contains(cueID) || !attaching ||
        attaching->type != AttachmentType::checklist)
        return false;
    if (!isDraftEmpty()) {
        setValidationMessage(
            QStringLiteral("Save or clear your current draft before using this checklist again."));
        return false;
    }
    const QList<Continuation> library = reusableChecklists();
    const auto found = std::find_if(library.begin(), library.end(),
                                    [&](const Continuation& cue) { return cue.id == cueID; });
    if (found == library.end() || !isChecklistWithSteps(*found)) {
        setValidationMessage(QStringLiteral("This checklist is no longer available here."));
        return false;
    }
    const Continuation cue = *found;
    resetComposerDrafts();
    loadChecklistRows(cue);
    setSelectedWakeScope(reusedChecklistScope(cue));
    return true;
}

bool NotchViewModel::openComposerWithChecklist(const QUuid& cueID)
{
    if (m_saving->isSaving() || m_isResolvingCaptureContext ||
        m_cues->busyContinuationIDs().contains(cueID))
        return false;
    const Continuation* found = findCue(cueID);
    if (!found || !found->completedAt || !isChecklistWithSteps(*found))
        return false;
    if (!isDraftEmpty()) {
        m_cues->setOperationError(localized(
            QStringLiteral("Save or clear your current draft before using this checklist again.")));
        return false;
    }
    const Continuation cue = *found;
    const AppContextProfile profile = captureProfile(cue.context);
    if (!meetsCaptureRequirement(cue.context, profile)) {
        m_cues->setOperationError(localized(captureRequirementText(profile)));
        return false;
    }
    resetComposerDrafts();
    loadChecklistRows(cue);
    m_openingSavedChecklist = true;
    openComposer(cue.context, false);
    m_openingSavedChecklist = false;
    setSelectedWakeScope(reusedChecklistScope(cue));
    m_cues->setOperationError(std::nullopt);
    setState({NotchState::Attaching{AttachmentType::checklist}});
    return true;
}

} // namespace pinwell
