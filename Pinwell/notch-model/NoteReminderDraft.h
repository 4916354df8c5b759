#pragma once

#include "Pinwell/notch-model/NotchModelTypes.h"

#include <QDateTime>
#include <QTimeZone>
#include <optional>

namespace pinwell {

// The reminder the note draft carries: the time read from it or chosen for it, the suggestion
// the person accepted, and the moment and time zone the text was last read against.
struct NoteReminderDraft {
    std::optional<QDateTime> date;
    std::optional<AcceptedReminderSuggestion> acceptedSuggestion;
    // None until the note first changes: the text is then read against the present moment.
    std::optional<QDateTime> referenceDate;
    QTimeZone referenceTimeZone;

    // Forgets the time and the accepted suggestion; what the text is read against stays.
    void clear()
    {
        date.reset();
        acceptedSuggestion.reset();
    }
    bool operator==(const NoteReminderDraft&) const = default;
};

} // namespace pinwell
