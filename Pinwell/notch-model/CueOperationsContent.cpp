// Opening what a saved cue points at, and checking and applying the repair of a moved file.
#include "CueOperations.h"

#include "Pinwell/notch-model/CueFollowUps.h"

#include "Pinwell/languages/LocalizedPhrasing.h"

#include <QDir>

namespace pinwell {

namespace {

// Gives back a copy of the first attachment with this id, so the result stays usable while the cue
// list changes, or nothing when no attachment matches.
std::optional<FileAttachment> findAttachment(const Continuation& cue, const QUuid& id)
{
    for (const FileAttachment& attachment : cue.fileAttachments())
        if (attachment.id == id)
            return attachment;
    return std::nullopt;
}

// The same cue holding only the one file, so that the content service opens just that file.
Continuation singleFileCopy(Continuation cue, const FileAttachment& attachment)
{
    cue.payload = ContinuationPayload::file(attachment.displayName, attachment.originalPath,
                                            attachment.bookmarkData);
    // Without this the copy would still carry the cue's other files.
    cue.additionalFileAttachments = std::nullopt;
    return cue;
}

// The form in which two paths are compared: "/docs/./old/../a.pdf" becomes "/docs/a.pdf". This
// works on the text alone, so symbolic links are not followed and the file need not exist.
QString standardizedPath(const QString& path)
{
    return QDir::cleanPath(QUrl::fromLocalFile(path).path());
}

} // namespace

// Each path that still finds the controller alive ends in one unmarkBusy, so a matching markBusy
// belongs before this runs.
QCoro::Task<void> CueOperations::openCue(QUuid cueID, bool reveal)
{
    const QPointer<CueOperations> self(this);
    const Continuation* found = findCue(cueID);
    if (!found) {
        setOperationError(QStringLiteral("This cue is no longer available."));
        unmarkBusy(cueID);
        co_return;
    }
    // The cue is copied because upsertContinuation and others can replace the list while this
    // coroutine is suspended.
    const Continuation cue = *found;
    auto opening = reveal ? m_contentAccess.revealFile(cue) : m_contentAccess.open(cue);
    const auto opened = co_await std::move(opening);
    // The controller may have been destroyed during the wait, and then no member may be touched,
    // not even to take back the busy mark.
    if (!self)
        co_return;
    if (opened.isError())
        setOperationError(
            withDescription(QStringLiteral("Pinwell could not open this attachment. {0}"),
                            message(opened.error())));
    unmarkBusy(cueID);
}

QCoro::Task<void> CueOperations::openFileAttachment(QUuid cueID, QUuid attachmentID, bool reveal)
{
    const QPointer<CueOperations> self(this);
    const Continuation* found = findCue(cueID);
    // A missing cue and a missing attachment both end up as an empty optional and share one
    // message.
    const auto attachment = found ? findAttachment(*found, attachmentID) : std::nullopt;
    if (!attachment) {
        setOperationError(QStringLiteral("This attachment is no longer available."));
        unmarkBusy(cueID);
        co_return;
    }
    // `found` is not null here, since `attachment` holds a value only when the cue was found.
    const Continuation copy = singleFileCopy(*found, *attachment);
    auto opening = reveal ? m_contentAccess.revealFile(copy) : m_contentAccess.open(copy);
    const auto opened = co_await std::move(opening);
    if (!self)
        co_return;
    if (opened.isError())
        setOperationError(LocalizedMessage::filled(
            QStringLiteral("Pinwell could not open {0}. {1}"),
            {LocalizedMessage::verbatim(attachment->displayName), message(opened.error())}));
    unmarkBusy(cueID);
}

void CueOperations::openSavedPage(const QUuid& cueID)
{
    // A cue with queued or running work ignores the request, so repeated clicks do not open the
    // page several times.
    if (m_busyContinuationIDs.contains(cueID))
        return;
    // Marked before queueing, so the cue already counts as busy while the body waits its turn in
    // the chain.
    markBusy(cueID);
    setOperationError(std::nullopt);
    enqueueMutation([this, cueID] { return openSavedPageBody(cueID); });
}

QCoro::Task<void> CueOperations::openSavedPageBody(QUuid cueID)
{
    const QPointer<CueOperations> self(this);
    // Looked up again when the body runs, because work queued earlier may have deleted the cue
    // since openSavedPage was called.
    const Continuation* found = findCue(cueID);
    if (!found) {
        setOperationError(QStringLiteral("This cue is no longer available."));
        unmarkBusy(cueID);
        co_return;
    }
    auto opening = m_contentAccess.openPage(*found);
    const auto opened = co_await std::move(opening);
    if (!self)
        co_return;
    if (opened.isError())
        setOperationError(QStringLiteral("Could not open the saved page. Check that the "
                                         "original browser is installed and try again."));
    unmarkBusy(cueID);
}

// Tells whether a repair still fits: the attachment must have the same name, path and bookmark as
// when it was found broken, and no other attachment of the cue may already point at the new file.
bool CueOperations::attachmentIsCurrent(const Continuation& cue, const QUuid& attachmentID,
                                        const ContinuationPayload& found,
                                        const FileAttachment& replacement)
{
    const auto attachment = findAttachment(cue, attachmentID);
    const auto* file = found.as<ContinuationPayload::File>();
    if (!attachment || !file)
        return false;
    if (attachment->displayName != file->displayName ||
        attachment->originalPath != file->originalPath ||
        attachment->bookmarkData != file->bookmarkData)
        return false;
    const QString target = standardizedPath(replacement.originalPath);
    // The attachment's own id is left out, so a repair that keeps the path and only renews the
    // bookmark passes.
    for (const FileAttachment& other : cue.fileAttachments())
        if (other.id != attachmentID && standardizedPath(other.originalPath) == target)
            return false;
    return true;
}

void CueOperations::replaceAttachment(Continuation& cue, const QUuid& attachmentID,
                                      const FileAttachment& replacement)
{
    // The attachment that bears the cue's own id is the main file, which lives in the payload and
    // not in the additional list.
    if (attachmentID == cue.id) {
        cue.payload = ContinuationPayload::file(replacement.displayName, replacement.originalPath,
                                                replacement.bookmarkData);
        return;
    }
    if (!cue.additionalFileAttachments)
        return;
    for (FileAttachment& attachment : *cue.additionalFileAttachments) {
        if (attachment.id == attachmentID) {
            attachment = replacement;
            // The old id is put back over the replacement's, so later lookups by `attachmentID`
            // still find this entry. An unknown id changes nothing.
            attachment.id = attachmentID;
            return;
        }
    }
}

void CueOperations::replaceFileReference(const QUuid& cueID, const QUuid& attachmentID,
                                         const ContinuationPayload& expected,
                                         const FileAttachment& replacement)
{
    // Both functions capture copies, so they do not depend on the reference parameters after this
    // call returns.
    queueCueUpdate({
        cueID,
        {},
        QStringLiteral("Could not update the file reference."),
        [attachmentID, replacement](Continuation& cue) {
            replaceAttachment(cue, attachmentID, replacement);
        },
        {},
        [attachmentID, expected, replacement](const Continuation& cue) {
            return attachmentIsCurrent(cue, attachmentID, expected, replacement);
        },
    });
}

} // namespace pinwell
