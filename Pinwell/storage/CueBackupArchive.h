#pragma once

#include "Pinwell/model/Continuation.h"
#include "Pinwell/storage/ContinuationStore.h"
#include "Pinwell/storage/FileError.h"
#include "Platform/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <variant>

namespace pinwell {

// Why a backup, restore or export was refused. Nothing about the cues has changed then.
enum class CueBackupError { invalidArchive, unsupportedVersion, tooLarge, unsafeFile };

// The English sentence shown to the user.
QString message(CueBackupError error);

// A failure of reading or writing a chosen file: a refusal of ours or the system's failure.
struct CueBackupFileError {
    std::variant<CueBackupError, FileError> value;

    CueBackupFileError(CueBackupError e) : value(e) {}
    CueBackupFileError(FileError e) : value(std::move(e)) {}
    QString message() const;
    bool operator==(const CueBackupFileError&) const = default;
};

// What a restore would add: the backed-up cues whose identity is free, ready to be restored.
struct CueBackupRestorePreview {
    QList<Continuation> candidates;
    int skippedCount = 0;
    int fileCueCount = 0;
    bool operator==(const CueBackupRestorePreview&) const = default;
};

struct CueBackupRestoreResult {
    int restoredCount = 0;
    int skippedCount = 0;
    bool operator==(const CueBackupRestoreResult&) const = default;
};

// The backup file: {"format", "schemaVersion", "createdAt", "cues"}, indented with sorted keys,
// dates as seconds since 2001-01-01, bookmarks as Base64. Every cue that goes into or comes out
// of a backup or an export is checked first, against limits that keep a hostile or damaged
// file from being used.
struct CueBackupArchive {
    QString format;
    int schemaVersion = 0;
    QDateTime createdAt;
    QList<Continuation> cues;
    bool operator==(const CueBackupArchive&) const = default;

    static const QString formatIdentifier; // "com.pinwell.cues-backup"
    static constexpr int currentSchemaVersion = 1;
    // The limits guard what is read from a backup, and hold at least every cue the cue file
    // keeps, so that a backup or an export of the program's own cues is never refused for its
    // size: the cue file holds at most ContinuationStore::maxFileBytes, and a backup writes its
    // cues in the cue file's form with shorter dates and without Recently Deleted. The size of
    // the backup file, of the encoded archive and of all cues' texts together:
    static constexpr qint64 maxBytes = ContinuationStore::maxFileBytes;
    // No cue's JSON is shorter than this (its identity and its date alone take more), so no file
    // within maxBytes holds more cues than maxCues.
    static constexpr qint64 shortestCueBytes = 64;
    static constexpr int maxCues = int(maxBytes / shortestCueBytes);
    // An export sets each line that holds a reading-order control between two marks, which
    // can make it up to twice as long as the cues' JSON.
    static constexpr qint64 maxExportBytes = 2 * maxBytes;

    // Fails when any cue breaks a rule; the first failure in list order wins.
    static platform::Status<CueBackupError> sanitizedCues(const QList<Continuation>& cues);
    static platform::Result<QByteArray, CueBackupError> encodedData(const QList<Continuation>& cues,
                                                                    const QDateTime& createdAt);
    static platform::Result<QList<Continuation>, CueBackupError> decode(const QByteArray& bytes);
    // Writes to a chosen file: never through a link, a folder or a special file.
    static platform::Status<CueBackupFileError> writeFile(const QByteArray& bytes, const QUrl& url);
    // Reads a chosen regular file of at most maxBytes.
    static platform::Result<QByteArray, CueBackupFileError> readFile(const QUrl& url);
    static platform::Result<CueBackupRestorePreview, CueBackupError>
    restorePreview(const QList<Continuation>& cues, const QSet<QUuid>& currentIDs,
                   const QSet<QUuid>& deletedIDs, const QDateTime& now);
    // "# Pinwell" and one section per cue, as UTF-8.
    static platform::Result<QByteArray, CueBackupError>
    markdownExport(const QList<Continuation>& cues);
};

} // namespace pinwell
