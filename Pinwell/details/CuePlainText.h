#pragma once

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/model/Continuation.h"

namespace pinwell {

// The whole cue as plain text, what "Copy cue" puts on the clipboard: the note as written; a
// link's trimmed message, a blank line and the link; one "[x] ", "[ ] " or "[-] Not needed this
// time: " line per checklist step; a file cue's message (as written), a blank line and the names
// of its files. Paths, dates and places are never part of it.
QString plainCopyText(const Continuation& cue, const LanguageStore& store);

} // namespace pinwell
