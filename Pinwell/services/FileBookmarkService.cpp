#include "Pinwell/services/FileBookmarkService.h"

#include "Pinwell/languages/LanguageStore.h"

#include <QFileInfo>
#include <QUuid>

namespace pinwell::FileBookmarkService {

using platform::fail;
using platform::FileResourceValues;
using platform::ok;
using platform::Result;
using platform::Status;

namespace {

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A value counts as an identifier only when it is a number (not a Boolean) whose decimal text is
// an unsigned 64-bit integer above zero, an optional leading "+" allowed.
std::optional<quint64> identifierValue(const QVariant& value)
{
    if (!isNumber(value))
        return std::nullopt;
    QString text = value.toString();
    if (text.startsWith('+'))
        text.remove(0, 1);
    if (text.isEmpty() ||
        !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool okay = false;
    const quint64 number = text.toULongLong(&okay);
    if (!okay || number == 0)
        return std::nullopt;
    return number;
}

QString pathOf(const QUrl& url)
{
    return url.toLocalFile();
}

struct LiveFile {
    FileIdentity identity;
    FileResourceValues values;
};

Result<LiveFile, AccessError> readLiveFile(const QUrl& url, const FileBookmarks& files)
{
    if (!url.isLocalFile() || pathOf(url).isEmpty())
        return fail(AccessError::invalidReference);
    const auto values = files.resourceValues(pathOf(url));
    if (!values)
        return fail(AccessError::identityUnavailable);
    if (values->isAliasFile.value_or(true) || values->isSymbolicLink.value_or(true))
        return fail(AccessError::indirectReference);
    auto identity = identityFromResourceValues(*values);
    if (!identity)
        return fail(identity.error());
    if (!identity.value().documentIdentifier && !volumeSupportsPersistentObjectIDs(url, files))
        return fail(AccessError::identityUnavailable);
    return ok(LiveFile{identity.value(), *values});
}

bool bornElsewhere(const FileResourceValues& live, const FileResourceValues& recorded)
{
    return live.birthTime && recorded.birthTime && live.birthTime != recorded.birthTime;
}

bool savedInPlace(const ResolvedReference& reference, const FileIdentity& expected,
                  const LiveFile& live)
{
    if (expected.documentIdentifier || !expected.persistentObjectIdentifier || !reference.recorded)
        return false;
    const FileResourceValues& recorded = *reference.recorded;
    return pathOf(reference.url) == recorded.path &&
           live.identity.volumeUUID == expected.volumeUUID &&
           live.identity.persistentObjectIdentifier != expected.persistentObjectIdentifier &&
           recorded.kind == platform::FileKind::regular &&
           live.values.kind == platform::FileKind::regular && live.values.birthTime &&
           recorded.modificationTime && *live.values.birthTime > *recorded.modificationTime;
}

} // namespace

QString message(AccessError error)
{
    switch (error) {
    case AccessError::invalidReference:
        return "This saved file reference could not be read. Choose the file again.";
    case AccessError::invalidPath:
        return "This cue does not contain a valid file location. Choose the file again.";
    case AccessError::missing:
        return "This file is no longer available. It may have been moved or deleted.";
    case AccessError::accessRevoked:
        return "Pinwell no longer has access to this file. Choose the file again.";
    case AccessError::identityUnavailable:
        return "Pinwell cannot verify the original file. Attach it again to keep a verified "
               "reference.";
    case AccessError::identityChanged:
        return "This location now contains a different file. Nothing was opened. Attach the "
               "original file again.";
    case AccessError::indirectReference:
        break;
    }
    return "Choose the original file rather than a symbolic link.";
}

QString message(const MakeBookmarkError& error,
                const std::function<QString(const QString&)>& lookup)
{
    if (const auto* access = std::get_if<AccessError>(&error))
        return lookup(message(*access));
    const auto& creation = std::get<BookmarkCreationError>(error);
    return filledTemplate(lookup(QStringLiteral("The file “{0}” could not be read: {1}")),
                          {creation.fileName, creation.reason});
}

std::optional<QUrl> Availability::url() const
{
    if (const auto* available = std::get_if<Available>(&value))
        return available->url;
    if (const auto* moved = std::get_if<Moved>(&value))
        return moved->url;
    return std::nullopt;
}

Result<FileIdentity, AccessError> identityFromResourceValues(const FileResourceValues& values)
{
    const QVariant& volume = values.volumeUUID;
    const QString volumeText =
        volume.typeId() == QMetaType::QString ? volume.toString() : QString();
    const QUuid uuid = QUuid::fromString(volumeText);
    if (volumeText.isEmpty() || uuid.isNull())
        return fail(AccessError::identityUnavailable);
    FileIdentity identity;
    identity.volumeUUID = uuid.toString(QUuid::WithoutBraces).toUpper();
    if (values.documentIdentifier.isValid()) {
        identity.documentIdentifier = identifierValue(values.documentIdentifier);
        if (!identity.documentIdentifier)
            return fail(AccessError::identityUnavailable);
        return ok(identity);
    }
    if (values.fileIdentifier.isValid()) {
        identity.persistentObjectIdentifier = identifierValue(values.fileIdentifier);
        if (!identity.persistentObjectIdentifier)
            return fail(AccessError::identityUnavailable);
        return ok(identity);
    }
    return fail(AccessError::identityUnavailable);
}

Result<FileIdentity, AccessError> fileIdentity(const QUrl& url, const FileBookmarks& files)
{
    auto live = readLiveFile(url, files);
    if (!live)
        return fail(live.error());
    return ok(live.value().identity);
}

Result<QByteArray, MakeBookmarkError> makeBookmark(const QUrl& url, const FileBookmarks& files)
{
    const auto before = fileIdentity(url, files);
    if (!before)
        return fail(MakeBookmarkError(before.error()));
    auto data = files.createBookmark(pathOf(url));
    if (!data)
        return fail(MakeBookmarkError(
            BookmarkCreationError{QFileInfo(pathOf(url)).fileName(), data.error()}));
    const auto recorded = identityFromBookmark(data.value(), files);
    if (!recorded)
        return fail(MakeBookmarkError(recorded.error()));
    if (recorded.value() != before.value())
        return fail(MakeBookmarkError(AccessError::identityChanged));
    const auto after = fileIdentity(url, files);
    if (!after)
        return fail(MakeBookmarkError(after.error()));
    if (after.value() != before.value())
        return fail(MakeBookmarkError(AccessError::identityChanged));
    return ok(std::move(data).value());
}

Result<FileIdentity, AccessError> identityFromBookmark(const QByteArray& data,
                                                       const FileBookmarks& files)
{
    const auto values = files.resourceValuesFromBookmark(data);
    if (!values)
        return fail(AccessError::identityUnavailable);
    return identityFromResourceValues(*values);
}

Result<ResolvedReference, AccessError> resolve(const std::optional<QByteArray>& bookmarkData,
                                               const QString& originalPath,
                                               const FileBookmarks& files)
{
    if (!bookmarkData)
        return fail(originalPath.startsWith('/') ? AccessError::identityUnavailable
                                                 : AccessError::invalidPath);
    const auto resolution = files.resolveBookmark(*bookmarkData);
    if (!resolution || !resolution->path.startsWith('/'))
        return fail(AccessError::invalidReference);
    const auto expected = identityFromBookmark(*bookmarkData, files);
    if (!expected)
        return fail(expected.error());
    ResolvedReference reference;
    reference.url = QUrl::fromLocalFile(resolution->path);
    reference.requiresSecurityScope = true;
    reference.isStale = resolution->isStale;
    reference.expectedIdentity = expected.value();
    reference.recorded = files.resourceValuesFromBookmark(*bookmarkData);
    return ok(reference);
}

Status<AccessError> validateIdentity(const ResolvedReference& reference, const FileBookmarks& files)
{
    if (!reference.expectedIdentity)
        return fail(AccessError::identityUnavailable);
    const auto live = readLiveFile(reference.url, files);
    if (!live)
        return fail(live.error());
    const FileIdentity& expected = *reference.expectedIdentity;
    if (live.value().identity == expected) {
        if (reference.recorded && bornElsewhere(live.value().values, *reference.recorded))
            return fail(AccessError::identityChanged);
        return ok();
    }
    if (savedInPlace(reference, expected, live.value()))
        return ok();
    return fail(AccessError::identityChanged);
}

Availability availability(const std::optional<QByteArray>& bookmarkData,
                          const QString& originalPath, const FileBookmarks& files)
{
    const auto resolved = resolve(bookmarkData, originalPath, files);
    if (!resolved)
        return {Availability::AccessRevoked{}};
    const ResolvedReference& reference = resolved.value();
    const QString path = pathOf(reference.url);
    if (reference.requiresSecurityScope && !files.startAccessing(path))
        return {Availability::AccessRevoked{}};
    Availability result{Availability::Missing{}};
    if (!files.fileExists(path))
        result = {Availability::Missing{}};
    else if (!validateIdentity(reference, files))
        result = {Availability::AccessRevoked{}};
    else if (!reference.isStale && path == originalPath)
        result = {Availability::Available{reference.url}};
    else
        result = {Availability::Moved{reference.url}};
    if (reference.requiresSecurityScope)
        files.stopAccessing(path);
    return result;
}

bool volumeSupportsPersistentObjectIDs(const QUrl& url, const FileBookmarks& files)
{
    return url.isLocalFile() && files.volumeSupportsPersistentObjectIDs(pathOf(url));
}

} // namespace pinwell::FileBookmarkService
