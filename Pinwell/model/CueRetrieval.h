#pragma once

#include "Pinwell/model/AttachmentType.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <optional>

namespace pinwell {

struct Continuation;

// When a note's reminder falls, relative to the current day.
enum class ReminderDateFilter { overdue, dueToday, upcoming };

// A selection of cues by type, place term, free text and reminder date, as the dashboard and the
// command palette filter them. Time and calendar come from the caller.
struct CueRetrieval {
    std::optional<AttachmentType> type;
    std::optional<QString> place; // one of a cue's place terms, compared exactly
    QString query;                // empty or blank: no text condition
    std::optional<ReminderDateFilter> reminderDateFilter;

    bool operator==(const CueRetrieval&) const = default;

    // Type, place and text conditions.
    bool matchesContent(const Continuation& cue) const;
    // All conditions; days are counted in `calendar`, the time zone of the user's calendar. An
    // invalid zone gives no day and so no reminder match.
    bool matches(const Continuation& cue, const QDateTime& now, const QTimeZone& calendar) const;
};

// The texts a retrieval's query is matched against: the place's application name, window title,
// address and document path, a link's message, the file names and paths, then the payload's own
// text (a checklist's every step). Absent texts are left out.
QStringList searchableTexts(const Continuation& cue);

// "App: " with the application name, then "Website: " with the website of the place's address.
QStringList placeSearchTerms(const Continuation& cue);

// The reminder order: notes by their effective reminder (the snooze date when set), everything
// else after them, ties by the upper-case text of the identity.
bool reminderOrder(const Continuation& a, const Continuation& b);

} // namespace pinwell
