#include "ContinuationDuplicates.h"

#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/model/ContextKeys.h"
#include "Pinwell/model/ContextMatch.h"
#include "Pinwell/model/PayloadIdentity.h"
#include "Pinwell/storage/CueContentAddress.h"

#include <QSet>

namespace pinwell::duplicates {

namespace {

QSet<QString> standardizedPaths(const Continuation& cue)
{
    QSet<QString> paths;
    for (const FileAttachment& attachment : cue.fileAttachments())
        paths.insert(PayloadIdentity::standardizedPath(attachment.originalPath));
    return paths;
}

bool sameContent(const Continuation& a, const Continuation& b)
{
    const bool bothFiles =
        a.payload.as<ContinuationPayload::File>() && b.payload.as<ContinuationPayload::File>();
    if (bothFiles)
        return standardizedPaths(a) == standardizedPaths(b);
    return PayloadIdentity(a.payload) == PayloadIdentity(b.payload);
}

bool sameReminder(const Continuation& a, const Continuation& b)
{
    const bool bothNotes =
        a.payload.as<ContinuationPayload::Note>() && b.payload.as<ContinuationPayload::Note>();
    return !bothNotes || a.noteReminderAt == b.noteReminderAt;
}

bool samePage(const Continuation& a, const Continuation& b)
{
    if (a.wakeScope != b.wakeScope ||
        (a.wakeScope != PinWellScope::website && a.wakeScope != PinWellScope::browser))
        return true;
    const auto first = pageURL(a);
    const auto second = pageURL(b);
    if (!first || !second)
        return true;
    return first->toString(QUrl::FullyEncoded) == second->toString(QUrl::FullyEncoded);
}

std::optional<QString> normalizedAddress(const std::optional<QString>& address)
{
    if (!address)
        return std::nullopt;
    return BrowserPageContext::normalizeURLString(address).value_or(*address);
}

std::optional<QString> standardizedDocument(const std::optional<QString>& path)
{
    if (!path)
        return std::nullopt;
    return PayloadIdentity::standardizedPath(*path);
}

bool samePlace(const Continuation& stored, const Continuation& cue)
{
    if (stored.wakeScope) {
        return cue.wakeScope == stored.wakeScope && contextKey(stored.context, *stored.wakeScope) ==
                                                        contextKey(cue.context, *stored.wakeScope);
    }
    if (cue.wakeScope)
        return false;
    const PinwellContext& a = stored.context;
    const PinwellContext& b = cue.context;
    return a.applicationId == b.applicationId &&
           standardizedDocument(a.documentPath) == standardizedDocument(b.documentPath) &&
           normalizedAddress(a.urlString) == normalizedAddress(b.urlString) &&
           !isDifferentPlace(a, b);
}

} // namespace

bool validateAttachmentGroup(const Continuation& cue)
{
    if (!cue.additionalFileAttachments || cue.additionalFileAttachments->isEmpty())
        return true;
    if (!cue.payload.as<ContinuationPayload::File>())
        return false;
    const QList<FileAttachment> group = cue.fileAttachments();
    for (const FileAttachment& attachment : group) {
        if (!attachment.originalPath.startsWith('/'))
            return false;
    }
    QSet<QUuid> ids;
    for (const FileAttachment& attachment : group)
        ids.insert(attachment.id);
    if (ids.size() != group.size())
        return false;
    return standardizedPaths(cue).size() == group.size();
}

bool isSameCue(const Continuation& stored, const Continuation& cue)
{
    return sameContent(stored, cue) && stored.trimmedLinkMessage() == cue.trimmedLinkMessage() &&
           sameReminder(stored, cue) && samePage(stored, cue) &&
           stored.fileMessage == cue.fileMessage && samePlace(stored, cue);
}

platform::Result<std::optional<Continuation>, RepositoryError>
findDuplicate(const Continuation& cue, const QList<Continuation>& stored, const QDateTime& now)
{
    using platform::fail;
    using platform::ok;
    for (const Continuation& existing : stored) {
        if (existing.id != cue.id)
            continue;
        if (isSameCue(existing, cue))
            return ok(std::optional<Continuation>(existing));
        return fail(RepositoryError::continuationAlreadyExists(cue.id));
    }
    for (const Continuation& existing : stored) {
        if (existing.isPending(now) && isSameCue(existing, cue))
            return ok(std::optional<Continuation>(existing));
    }
    return ok(std::optional<Continuation>());
}

} // namespace pinwell::duplicates
