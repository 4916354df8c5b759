#pragma once

#include "Pinwell/model/Continuation.h"

#include <QString>
#include <optional>

// The one rule for text that enters a cue, wherever it comes from (a URL command, the composer,
// a paste, a restored backup): control characters (C0, DEL and C1) other than tab, line feed and
// carriage return are removed where the text enters, and so is a byte order mark (U+FEFF) that
// begins it. A backup refuses a cue that holds U+0000, so no cue may hold one; the other control
// characters would only ever show as empty boxes.
namespace pinwell::cue_text {

// The control characters removed wherever they are.
bool isForbidden(char32_t c);
bool holdsForbidden(const QString& text);
QString cleaned(const QString& text);
std::optional<QString> cleaned(const std::optional<QString>& text);

// An address (a link's, a page's) with every control character, tab and line ends among them,
// percent-encoded from its UTF-8 bytes: no address holds one as it is, and written out (an
// export read in a terminal) one could act as a hidden hyperlink or a colour code. The rest, a
// "%" too, stays as it is.
QString cleanedAddress(const QString& address);

// The cue with the fields that say where it points and where it belongs cleaned, however they
// came (a cue file of an earlier version or edited by hand): the link's address, the place's
// page address and the place's key (which may hold an address) as cleanedAddress gives them, the
// application id cleaned as a text is.
Continuation withCleanReferences(Continuation cue);
// Whether withCleanReferences would change the cue.
bool needsCleanReferences(const Continuation& cue);

// The cue as it may enter: its written texts cleaned (the note, the checklist steps and the
// messages), and its references (withCleanReferences).
Continuation withCleanWriting(Continuation cue);
// The same, and the names of its place the desktop gave (application, window, document,
// project), with U+0000 taken out of its paths, file names, display identifier and reminder time
// zone: what a backup or an export of the program's own cues writes.
Continuation withCleanTexts(Continuation cue);

} // namespace pinwell::cue_text
