#pragma once

#include "Pinwell/model/Continuation.h"
#include "Pinwell/storage/CueBackupArchive.h"

#include <QDateTime>

// The checks every cue of a backup or export passes.
namespace pinwell::backupcheck {

// A text the program takes from outside without a bound of its own (a note, a link's address, a
// window's title, a page's address and the key made of it) is held to the large limit, so that a
// backup of the program's own cues is never refused for one: the cue file keeps any length. The
// size of the whole backup bounds them all together, and so the files of a file cue and the steps
// of a checklist too: a cue holds as many files as were dropped on it together, and a step for
// each line pasted into a checklist.
constexpr qint64 largeTextLimit =
    33'554'432;                          // notes, checklist steps, messages, links, place texts
constexpr qint64 shortTextLimit = 8'192; // file names and paths, the reminder's time zone
constexpr qint64 maxBookmarkBytes = 1'048'576;
// At most `limit` UTF-8 bytes and no U+0000.
bool passesText(const std::optional<QString>& text, qint64 limit);

platform::Status<CueBackupError> checkCues(const QList<Continuation>& cues);

} // namespace pinwell::backupcheck
