// Operations whose bodies are still being written; each answers as if nothing could be done.
#include "NotchViewModel.h"

namespace pinwell {

// Answers the operations of the view model with neutral values: false, an empty optional, an empty
// list or text, or no action. A caller takes these as no draft, no suggestion or a refused
// request. A few answers differ: the context methods hand back a place, isDraftEmpty says true,
// and the shelf store is kept.
std::optional<AttachmentType> NotchViewModel::preferredComposerType() const
{
    return std::nullopt;
}
void NotchViewModel::selectComposerType(AttachmentType)
{
}
bool NotchViewModel::beginEnteringNote()
{
    return false;
}
// Returns a copy of the current context, so a later change of place shows in the next answer but
// not in a copy already handed out.
PinwellContext NotchViewModel::captureContextForComposer() const
{
    return m_currentContext;
}
void NotchViewModel::selectWakeScope(PinWellScope)
{
}
bool NotchViewModel::composerHasDraft(AttachmentType) const
{
    return false;
}
PinwellContext NotchViewModel::fileDraftContext(const PinwellContext& place) const
{
    return place;
}
void NotchViewModel::openComposer(const PinwellContext&, bool)
{
}
void NotchViewModel::stageLinkCapture()
{
}
// An empty optional is not row 0, so a caller has to test it before using the index.
std::optional<int> NotchViewModel::checklistRowIndex(const QUuid&) const
{
    return std::nullopt;
}
std::optional<QString> NotchViewModel::checklistRowText(const QUuid&) const
{
    return std::nullopt;
}
std::optional<QUuid> NotchViewModel::setChecklistRowText(const QString&, const QUuid&)
{
    return std::nullopt;
}
std::optional<QUuid> NotchViewModel::advanceChecklistRow(const QUuid&)
{
    return std::nullopt;
}
void NotchViewModel::addChecklistRow()
{
}
// True goes with composerHasDraft, which answers false for each type; the two have to agree.
bool NotchViewModel::isDraftEmpty() const
{
    return true;
}
void NotchViewModel::resetComposerDrafts()
{
}
QList<Continuation> NotchViewModel::reusableChecklists() const
{
    return {};
}
QString NotchViewModel::checklistLibraryStatus() const
{
    return {};
}
bool NotchViewModel::reuseChecklist(const QUuid&)
{
    return false;
}
bool NotchViewModel::openComposerWithChecklist(const QUuid&)
{
    return false;
}
bool NotchViewModel::parseReminderText() const
{
    return false;
}
void NotchViewModel::setReminderDraftDate(const QDateTime&)
{
}
// With no suggestion there is nothing to dismiss, which fits the false of
// dismissCompletionSuggestion.
std::optional<QString> NotchViewModel::localCompletionSuggestion() const
{
    return std::nullopt;
}
bool NotchViewModel::dismissCompletionSuggestion()
{
    return false;
}
void NotchViewModel::recordLocalCompletion(const Continuation&)
{
}
void NotchViewModel::saveNoteDraft()
{
}
void NotchViewModel::saveLinkDraft()
{
}
void NotchViewModel::saveFileDraft()
{
}
void NotchViewModel::saveChecklistDraft()
{
}
// The pointer is stored as given: null is accepted, and a second call replaces the earlier store.
void NotchViewModel::attachFileShelfStore(FileShelfStore* store)
{
    m_fileShelfStore = store;
}
bool NotchViewModel::acceptsFileDrop(const QList<QUrl>&)
{
    return false;
}
bool NotchViewModel::addFileAttachments(const QList<QUrl>&)
{
    return false;
}
void NotchViewModel::removeFirstFileAttachment()
{
}
bool NotchViewModel::acceptDroppedFiles(const QList<QUrl>&, QPointF)
{
    return false;
}
void NotchViewModel::saveComposerPayload(const ContinuationPayload&)
{
}
void NotchViewModel::prepareCueForSave(const ContinuationPayload&, PinWellScope)
{
}
void NotchViewModel::retryFailedSave()
{
}
// The function returned is empty. Calling an empty std::function throws std::bad_function_call, so
// a caller has to test it first.
std::function<void()> NotchViewModel::retryFailedSaveAction()
{
    return {};
}
void NotchViewModel::discardFailedSave()
{
}
void NotchViewModel::showSavedConfirmation(const QString&, double)
{
}
bool NotchViewModel::submitLeaveItThere()
{
    return false;
}
// The empty match goes with the false of submitLeaveItThere: no other place was found for the
// note.
std::optional<LeaveItThereMatch> NotchViewModel::parseLeaveItThere()
{
    return std::nullopt;
}
void NotchViewModel::evaluateCaptureHint(const ContextObservation&)
{
}
bool NotchViewModel::showCaptureHint(bool)
{
    return false;
}
void NotchViewModel::openComposerFromCaptureHint()
{
}
void NotchViewModel::linkDraftDidChange(const QString&)
{
}
void NotchViewModel::noteDraftDidChange(const QString&)
{
}
void NotchViewModel::syncChecklistRowIDs()
{
}
// Stand-ins for private operations of other areas, until they land.
void NotchViewModel::rememberLinkCapturePreference(const PinwellContext&)
{
}
// The plain result agrees with parseReminderText, whose false says that the draft holds no time.
NaturalLanguageReminderResult NotchViewModel::naturalLanguageReminder() const
{
    return NaturalLanguageReminderResult::plainNote();
}
bool NotchViewModel::attachShelfItems(const QList<FileAttachment>&)
{
    return false;
}
void NotchViewModel::removeFileAttachment(const FileAttachment&)
{
}

} // namespace pinwell
