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

// Stand-ins for private operations of other areas, until they land.
QCoro::Task<StorageStatus> NotchViewModel::reloadRecentlyDeleted()
{
    co_return platform::ok();
}

} // namespace pinwell
