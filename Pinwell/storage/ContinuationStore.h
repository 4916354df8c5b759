#pragma once

#include "Pinwell/model/Continuation.h"
#include "Pinwell/storage/EncodedCueList.h"
#include "Pinwell/storage/RecentlyDeletedCue.h"
#include "Pinwell/storage/RepositoryError.h"
#include "Pinwell/storage/SaveOutcome.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace pinwell::platform {
class Clock;
}

namespace pinwell {

// The cue file and its cached lists: the work of JSONContinuationRepository, done synchronously
// on whatever thread calls it (the repository calls it on its own worker only).
//
// The file is read once; after that every operation works on the cached lists. A change is
// checked, written whole and atomically, and only then copied into the cache, so a failed write
// changes nothing. A file that cannot be read fails every operation that needs it, so it is never
// replaced by them; only removeAll replaces it.
class ContinuationStore {
public:
    // Larger files are refused on reading, and never written.
    static constexpr qint64 maxFileBytes = 256 * 1024 * 1024;

    ContinuationStore(QString filePath, const platform::Clock& clock);

    const QString& filePath() const { return m_filePath; }

    StorageResult<QList<Continuation>> load();
    // How many cues the file's reading gave identities of their own, because an earlier cue of
    // the file had theirs. They keep them from then on, and the next write stores them.
    int renewedIdentities() const { return m_renewedIdentities; }
    StorageResult<SaveOutcome> save(const Continuation& cue);
    // Each cue as save answers it, the new ones written together in one write (none stored when
    // it fails).
    QList<StorageResult<SaveOutcome>> saveAll(const QList<Continuation>& cues);
    StorageStatus update(const Continuation& cue);
    StorageStatus updateAll(const QList<Continuation>& cues);
    StorageStatus remove(const QUuid& id);
    StorageStatus removeAll();

    StorageResult<QList<RecentlyDeletedCue>> recentlyDeleted(const QDateTime& now);
    StorageResult<RecentlyDeletedCue> moveToRecentlyDeleted(const QUuid& id, const QDateTime& now);
    StorageResult<QList<RecentlyDeletedCue>> moveAllToRecentlyDeleted(const QList<QUuid>& ids,
                                                                      const QDateTime& now);
    StorageResult<Continuation> restoreDeleted(const QUuid& id, const Continuation& cue,
                                               const QDateTime& now);
    StorageStatus purgeDeleted(const QUuid& id, const QDateTime& now);
    StorageResult<QList<Continuation>> restoreDeletedCues(const QList<Continuation>& cues,
                                                          const QDateTime& now);

    // Makes the two lists the file's content and the cached lists, or changes nothing.
    StorageStatus write(const QList<Continuation>& cues, const QList<RecentlyDeletedCue>& deleted);

    // The file's form: indented, keys sorted, dates ISO-8601 in whole seconds, every U+FEFF
    // escaped (see jsonDocumentText).
    static QByteArray encode(const QList<Continuation>& cues,
                             const QList<RecentlyDeletedCue>& deleted);
    // The decoded lists, with the JSON they were decoded from.
    struct Contents {
        QList<Continuation> cues;
        QList<RecentlyDeletedCue> deleted;
        // Each cue's JSON: as objects, or, where the file was read in the faster form, as each
        // cue's text in `source` (see `cueObject`).
        QJsonArray encodedCues;
        QByteArray source;
        QList<QByteArrayView> cueTexts;
        // The positions of the cues whose JSON differs from the file's text for them.
        QSet<qsizetype> changedCues;
        // Each cue's text in the file where it is the very text the program writes for it, else
        // an empty view (see written_cue_text::of); none where the file was read by Qt alone.
        QList<QByteArrayView> writtenTexts;
        // The members of the file's object other than the three above, as Qt reads them.
        QJsonObject otherMembers;

        QJsonObject cueObject(qsizetype position) const;
    };
    static StorageResult<Contents> decode(const QByteArray& bytes);
    // The lists as Qt's JSON reader alone reads them, what `decode` falls back to: a key given
    // twice is not looked for, Qt keeps its last copy. For comparing the two readings.
    static StorageResult<Contents> decodeByQt(const QByteArray& bytes);

    // The JSON text of one cue of the file, as the file holds it (indented inside the list).
    static QByteArray cueText(const QJsonObject& cue);
    // The same text for a cue.
    static QByteArray encodedCue(const Continuation& cue);

private:
    using EncodedCues = EncodedCueList;

    // Reads the file into the cache unless it was read already.
    StorageStatus ensureLoaded();
    // Adds a new cue to the cached lists, unwritten, or answers why not (the stored cue it
    // duplicates, or the error).
    StorageResult<SaveOutcome> admit(const Continuation& cue);
    // Writes the file's text, checking nothing and changing no list.
    StorageStatus writeText(const EncodedCues& encodedCues,
                            const QList<RecentlyDeletedCue>& deleted) const;
    // Writes the lists given together with their JSON, so that a change to one cue does not
    // encode every other cue again.
    StorageStatus writeEncoded(const QList<Continuation>& cues, const EncodedCues& encodedCues,
                               const QList<RecentlyDeletedCue>& deleted);

    std::optional<QList<Continuation>> m_cache;
    QList<RecentlyDeletedCue> m_deleted;
    // The JSON of each cached cue, in the same order: what the file holds for it.
    EncodedCues m_encodedCues;
    // The members of the file's object that this version does not know, written back as read.
    QJsonObject m_otherMembers;
    QString m_filePath;
    const platform::Clock& m_clock;
    int m_renewedIdentities = 0;
};

} // namespace pinwell
