#pragma once

#include <QString>
#include <QStringList>

namespace pinwell {

struct Continuation;

// The searchable text of a cue's content as the dashboard's search field reads it in Recently
// Deleted: the note; the link and its message; one "[x] ", "[-] " or "[ ] " line per checklist
// step; the file names and the file message.
QString cueSearchText(const Continuation& cue);

// The texts the search field is matched against in Recently Deleted: the content text, then the
// place's application name, window title and address (absent ones left out).
QStringList cueSearchCandidates(const Continuation& cue);

// Whether the query, trimmed, occurs whole in one of the candidates, ignoring case and
// diacritics. A blank query matches every cue.
bool cueMatchesSearchQuery(const Continuation& cue, const QString& query);

} // namespace pinwell
