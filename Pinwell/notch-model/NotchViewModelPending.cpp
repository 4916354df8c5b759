// Operations whose bodies are still being written; each answers as if nothing could be done.
#include "NotchViewModel.h"

namespace pinwell {

QString BackupFailure::message() const
{
    return {};
}
void NotchViewModel::markDone(const QUuid&)
{
}
void NotchViewModel::setAside(const QUuid&, const QDateTime&)
{
}
void NotchViewModel::markWaiting(const QUuid&)
{
}
void NotchViewModel::toggleChecklistItem(const QUuid&, const QUuid&)
{
}
void NotchViewModel::toggleChecklistItemSkipped(const QUuid&, const QUuid&)
{
}
void NotchViewModel::updateNote(const QUuid&, const QString&, std::function<void(bool)>)
{
}
bool NotchViewModel::isReusableChecklist(const Continuation&)
{
    return false;
}
void NotchViewModel::forgetPresentedCue(const QUuid&)
{
}
QCoro::Task<void> NotchViewModel::rescheduleCueReminder(Continuation)
{
    co_return;
}
void NotchViewModel::stampDueReminderReturn(Continuation&) const
{
}
void NotchViewModel::acknowledgeDueReminder(const Continuation&)
{
}
void NotchViewModel::registerCuePresent(const QUuid&)
{
}
QCoro::Task<void> NotchViewModel::openCue(QUuid, bool)
{
    co_return;
}
QCoro::Task<void> NotchViewModel::openFileAttachment(QUuid, QUuid, bool)
{
    co_return;
}
void NotchViewModel::openSavedPage(const QUuid&)
{
}
void NotchViewModel::openCueDetails(const QUuid&)
{
}
bool NotchViewModel::attachmentIsCurrent(const Continuation&, const QUuid&,
                                         const ContinuationPayload&, const FileAttachment&)
{
    return false;
}
void NotchViewModel::replaceAttachment(Continuation&, const QUuid&, const FileAttachment&)
{
}
QCoro::Task<void> NotchViewModel::deleteCue(QUuid)
{
    co_return;
}
QCoro::Task<void> NotchViewModel::deleteAllCueData()
{
    co_return;
}
void NotchViewModel::undoLastDeletion()
{
}
void NotchViewModel::showDeletionFeedback(double)
{
}
void NotchViewModel::hideDeletionFeedback()
{
}
void NotchViewModel::setDeletionFeedbackHold(DeletionFeedbackHold, bool)
{
}
QCoro::Task<void> NotchViewModel::refreshRecentlyDeleted()
{
    co_return;
}
void NotchViewModel::restoreFromRecentlyDeleted(const QUuid&)
{
}
void NotchViewModel::permanentlyDeleteRecentlyDeleted(const QUuid&)
{
}
QCoro::Task<platform::Result<QList<Continuation>, BackupFailure>>
NotchViewModel::loadBackupSnapshot()
{
    co_return platform::fail(BackupFailure(CueBackupError::invalidArchive));
}
QCoro::Task<platform::Result<CueBackupRestorePreview, BackupFailure>>
NotchViewModel::prepareBackupRestore(QList<Continuation>)
{
    co_return platform::fail(BackupFailure(CueBackupError::invalidArchive));
}
QCoro::Task<platform::Result<CueBackupRestoreResult, BackupFailure>>
NotchViewModel::restoreBackup(QList<Continuation>)
{
    co_return platform::fail(BackupFailure(CueBackupError::invalidArchive));
}
std::optional<LinkPreviewSnapshot> NotchViewModel::linkPreview(const Continuation&) const
{
    return std::nullopt;
}
void NotchViewModel::fetchLinkPreview(const QUuid&)
{
}
void NotchViewModel::cancelLinkPreviewFetches()
{
}
std::optional<QString> NotchViewModel::placeIconKey(const Continuation&)
{
    return std::nullopt;
}
void NotchViewModel::requestPlaceIcon(const QString&)
{
}
void NotchViewModel::requestPlaceIcons()
{
}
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
NaturalLanguageReminderResult NotchViewModel::naturalLanguageReminder() const
{
    return NaturalLanguageReminderResult::plainNote();
}
bool NotchViewModel::parseReminderText() const
{
    return false;
}
void NotchViewModel::setReminderDraftDate(const QDateTime&)
{
}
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
bool NotchViewModel::attachShelfItems(const QList<FileAttachment>&)
{
    return false;
}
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
void NotchViewModel::removeFileAttachment(const FileAttachment&)
{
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
QCoro::Task<StorageStatus> NotchViewModel::reloadRecentlyDeleted()
{
    co_return platform::ok();
}

} // namespace pinwell
