#pragma once

#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/LinkPreviewSnapshot.h"

#include <optional>

namespace pinwell {

// The application name of a cue's place as shown: trimmed, and none when empty or one of the
// placeholder names ("unknown app", "unavailable app", "undefined app", "unresolved app",
// "unknown place", in any letter case).
std::optional<QString> shownApplicationName(const PinwellContext& context);

// What kind of file a display name names: the type's description (the shared MIME database's,
// in the language's locale where it has one), else "{0} file" with the extension in capitals,
// else "File"; translated.
QString fileKindText(const QString& displayName, const LanguageStore& store);

// "{0} of {1} complete", or "{0} complete, {1} skipped, {2} total" once a step is skipped;
// translated, the numbers in the language's digits.
QString checklistProgressText(const QList<ChecklistItem>& items, const LanguageStore& store);

// A checklist step's text as shown: skipped steps end in " — Not needed this time" (translated).
QString checklistStepText(const ChecklistItem& item, const LanguageStore& store);

// The kind's title: "Note cue", "Link cue", "Checklist cue", "File cue" (English).
QString cueKindTitle(const ContinuationPayload& payload);

// One line that sums the cue up: the first line of a note with text, a link's title, the first
// step, a file's name; "Note" and "Checklist" (translated) when there is nothing to show.
QString cueSummaryLine(const Continuation& cue, const std::optional<LinkPreviewSnapshot>& preview,
                       const LanguageStore& store);

// The message of a link cue (its link message) or of any other cue (its file message), trimmed;
// none when blank.
std::optional<QString> cueMessageText(const Continuation& cue);

} // namespace pinwell
