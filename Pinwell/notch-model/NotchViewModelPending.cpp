// Operations whose bodies are still being written; each answers as if nothing could be done.
#include "NotchViewModel.h"

namespace pinwell {

QString BackupFailure::message() const
{
    return {};
}
void NotchViewModel::applyContextObservation(const ContextObservation&)
{
}
void NotchViewModel::dismiss()
{
}
void NotchViewModel::setSessionLocked(bool locked)
{
    m_sessionLocked = locked;
}
void NotchViewModel::refreshForCurrentContext()
{
}
QList<Continuation> NotchViewModel::matchingCues(const ContextObservation&) const
{
    return {};
}
void NotchViewModel::clearWokenPresentation()
{
}
bool NotchViewModel::wake(const Continuation&, double)
{
    return false;
}
bool NotchViewModel::canWake() const
{
    return false;
}
bool NotchViewModel::wakeDueReminders()
{
    return false;
}
bool NotchViewModel::isReminderPeekDue(const Continuation&, const QDateTime&) const
{
    return false;
}
QList<Continuation> NotchViewModel::presentedCues() const
{
    return {};
}
int NotchViewModel::presentedCueIndex() const
{
    return 0;
}
void NotchViewModel::markReminderDone()
{
}
void NotchViewModel::toggleReminderChecklistItem(const QUuid&)
{
}
void NotchViewModel::setReminderCueAside(const QDateTime&)
{
}
void NotchViewModel::openFromPeek()
{
}
void NotchViewModel::startPeek(double)
{
}
void NotchViewModel::setPeekHovered(bool)
{
}
void NotchViewModel::expandFromPeek()
{
}
void NotchViewModel::showReminder(const Continuation&)
{
}
ChainTicket NotchViewModel::enqueueMutation(TaskChain::Operation operation)
{
    return m_mutationChain.enqueue(std::move(operation));
}
void NotchViewModel::markBusy(const QUuid&)
{
}
void NotchViewModel::unmarkBusy(const QUuid&)
{
}
void NotchViewModel::upsertContinuation(const Continuation&)
{
}
bool NotchViewModel::hasPendingContinuations() const
{
    return false;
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
                                         const ContinuationPayload&, const SandboxFileAttachment&)
{
    return false;
}
void NotchViewModel::replaceAttachment(Continuation&, const QUuid&, const SandboxFileAttachment&)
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
void NotchViewModel::setDeletionFeedbackHold(SandboxDeletionFeedbackHold, bool)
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
void NotchViewModel::scheduleSnoozeWake()
{
}
QCoro::Task<void> NotchViewModel::reconcileReminders()
{
    co_return;
}
QCoro::Task<void> NotchViewModel::refreshNotifications()
{
    co_return;
}
QList<Continuation> NotchViewModel::catchUpReminderCues() const
{
    return {};
}
void NotchViewModel::reviewCatchUpReminders()
{
}
QCoro::Task<void> NotchViewModel::loadCues()
{
    co_return;
}
std::optional<Continuation> NotchViewModel::bestCueForCurrentContext() const
{
    return std::nullopt;
}
std::optional<std::pair<Continuation, ContextMatch>>
NotchViewModel::bestCueMatch(const QList<Continuation>&, const PinwellContext&)
{
    return std::nullopt;
}
QString NotchViewModel::sleepingTitle() const
{
    return {};
}

} // namespace pinwell
