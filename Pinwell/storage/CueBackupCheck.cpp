#include "CueBackupCheck.h"

#include "Pinwell/model/DocumentContext.h"
#include "Pinwell/model/FileManagerFolderContext.h"
#include "Pinwell/model/FileManagerSelectedItemContext.h"
#include "Pinwell/model/FramerProjectContext.h"
#include "Pinwell/model/PayloadIdentity.h"
#include "Pinwell/model/UnicodeText.h"

#include <QSet>

namespace pinwell::backupcheck {

using platform::fail;
using platform::ok;
using text::utf8Length;

namespace {

qint64 bytesOf(const std::optional<QByteArray>& data)
{
    return data ? data->size() : 0;
}

qint64 textBytes(const std::optional<QString>& text)
{
    return text ? utf8Length(*text) : 0;
}

// The text and bookmark bytes a cue adds to the running total.
qint64 cueBytes(const Continuation& cue)
{
    qint64 total = textBytes(cue.fileMessage) + textBytes(cue.linkMessage);
    if (const auto* note = cue.payload.as<ContinuationPayload::Note>())
        total += utf8Length(note->text);
    else if (const auto* link = cue.payload.as<ContinuationPayload::Link>())
        total += utf8Length(link->url);
    else if (const auto* checklist = cue.payload.as<ContinuationPayload::Checklist>()) {
        for (const ChecklistItem& item : checklist->items)
            total += utf8Length(item.text);
    } else if (const auto* file = cue.payload.as<ContinuationPayload::File>()) {
        total += utf8Length(file->displayName) + utf8Length(file->originalPath) +
                 bytesOf(file->bookmarkData);
    }
    for (const FileAttachment& a : cue.additionalFileAttachments.value_or(QList<FileAttachment>{}))
        total += utf8Length(a.displayName) + utf8Length(a.originalPath) + bytesOf(a.bookmarkData);
    return total;
}

bool passesFileReference(const QString& displayName, const QString& path,
                         const std::optional<QByteArray>& bookmark)
{
    if (!passesText(displayName, shortTextLimit) || !passesText(path, shortTextLimit))
        return false;
    if (!path.startsWith('/') || path.split('/', Qt::SkipEmptyParts).contains(".."))
        return false;
    return bytesOf(bookmark) <= maxBookmarkBytes;
}

bool passesPlaceTexts(const Continuation& cue)
{
    const PinwellContext& place = cue.context;
    for (const auto& text : {place.applicationId, place.applicationName, place.windowTitle,
                             place.urlString, place.documentPath, place.displayIdentifier,
                             cue.contextKey, cue.fileMessage, cue.linkMessage}) {
        if (!passesText(text, largeTextLimit))
            return false;
    }
    return passesText(cue.reminderTimeZoneID, shortTextLimit);
}

bool passesPlaceRecords(const PinwellContext& place)
{
    if (const auto& folder = place.fileManagerFolder) {
        if (FileManagerFolderContext::validated(folder->normalizedURL, folder->displayName) !=
            folder)
            return false;
    }
    if (const auto& item = place.fileManagerSelectedItem) {
        if (FileManagerSelectedItemContext::validated(item->normalizedURL, item->displayName,
                                                      item->kind, item->identity) != item)
            return false;
    }
    if (const auto& document = place.documentContext) {
        if (!DocumentContext::identityKey(document->identity) ||
            !passesText(document->displayName, shortTextLimit))
            return false;
    }
    if (const auto& project = place.framerProject) {
        if (FramerProjectContext::validated(project->normalizedURL, project->displayName) !=
            project)
            return false;
    }
    return true;
}

bool passesPayload(const ContinuationPayload& payload)
{
    if (const auto* note = payload.as<ContinuationPayload::Note>())
        return passesText(note->text, largeTextLimit);
    if (const auto* link = payload.as<ContinuationPayload::Link>())
        return passesText(link->url, largeTextLimit);
    if (const auto* checklist = payload.as<ContinuationPayload::Checklist>()) {
        QSet<QUuid> ids;
        for (const ChecklistItem& item : checklist->items) {
            if (ids.contains(item.id) || !passesText(item.text, largeTextLimit))
                return false;
            ids.insert(item.id);
        }
        return true;
    }
    const auto* file = payload.as<ContinuationPayload::File>();
    return file && passesFileReference(file->displayName, file->originalPath, file->bookmarkData);
}

bool passesAttachments(const Continuation& cue)
{
    if (const auto& extra = cue.additionalFileAttachments) {
        if (!cue.payload.as<ContinuationPayload::File>())
            return false;
        QSet<QUuid> ids{cue.id};
        for (const FileAttachment& a : *extra) {
            if (ids.contains(a.id) ||
                !passesFileReference(a.displayName, a.originalPath, a.bookmarkData))
                return false;
            ids.insert(a.id);
        }
    }
    if (!cue.payload.as<ContinuationPayload::File>())
        return true;
    const QList<FileAttachment> group = cue.fileAttachments();
    QSet<QString> paths;
    for (const FileAttachment& a : group)
        paths.insert(PayloadIdentity::standardizedPath(a.originalPath));
    return paths.size() == group.size();
}

} // namespace

bool passesText(const std::optional<QString>& text, qint64 limit)
{
    return !text || (utf8Length(*text) <= limit && !text->contains(QChar(u'\0')));
}

platform::Status<CueBackupError> checkCues(const QList<Continuation>& cues)
{
    if (cues.size() > CueBackupArchive::maxCues)
        return fail(CueBackupError::tooLarge);
    QSet<QUuid> ids;
    for (const Continuation& cue : cues)
        ids.insert(cue.id);
    if (ids.size() != cues.size())
        return fail(CueBackupError::invalidArchive);
    qint64 total = 0;
    for (const Continuation& cue : cues) {
        total += cueBytes(cue);
        if (total > CueBackupArchive::maxBytes)
            return fail(CueBackupError::tooLarge);
        if (!cue.hasStorableDates() || !passesPlaceTexts(cue) || !passesPlaceRecords(cue.context) ||
            !passesPayload(cue.payload) || !passesAttachments(cue))
            return fail(CueBackupError::invalidArchive);
    }
    return ok();
}

} // namespace pinwell::backupcheck
