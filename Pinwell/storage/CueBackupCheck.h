#pragma once

#include "Pinwell/model/Continuation.h"
#include "Pinwell/storage/CueBackupArchive.h"

#include <QDateTime>
#include <QStringView>

// The checks every cue of a backup or export passes.
namespace pinwell::backupcheck {

constexpr qint64 largeTextLimit = 33'554'432; // notes, checklist steps, messages
constexpr qint64 shortTextLimit = 8'192;      // links, names, paths, place texts, keys
constexpr int maxChecklistItems = 1'000;
constexpr int maxAdditionalAttachments = 100;
constexpr qint64 maxBookmarkBytes = 1'048'576;
qint64 utf8Length(QStringView text);
// At most `limit` UTF-8 bytes and no U+0000.
bool passesText(const std::optional<QString>& text, qint64 limit);

platform::Status<CueBackupError> checkCues(const QList<Continuation>& cues);

} // namespace pinwell::backupcheck
