#pragma once

#include "Pinwell/language-engine/LanguageEngine.h"
#include "Pinwell/language-engine/NaturalLanguageReminderResult.h"
#include "Pinwell/language-engine/ReminderCalendar.h"
#include "Pinwell/model/Continuation.h"
#include "Pinwell/notch-model/NoteReminderDraft.h"
#include "Platform/Clock.h"

#include <QString>
#include <QTimeZone>
#include <functional>
#include <optional>

namespace pinwell {

class PinwellPreferences;

// The note draft read for a reminder time, the reminder it carries, and the completion of notes
// left before. The note text itself stays with its owner, who passes it in. Main thread only.
class NoteReading {
public:
    // Owned by whoever builds the reading and outliving it.
    struct Services {
        PinwellPreferences& preferences;
        platform::Clock& clock;
        // The user's calendar and time zone now; empty: the system's.
        std::function<ReminderCalendar()> calendar;
        std::function<QTimeZone()> timeZone;
    };

    explicit NoteReading(Services services);

    NoteReminderDraft& reminder() { return m_reminder; }
    const NoteReminderDraft& reminder() const { return m_reminder; }

    // The note read in the reminder's time zone, against the moment of its last change.
    LanguageEngine::Analysis analysis(const QString& note) const;
    // An accepted time holds while the note is the text it was accepted for.
    NaturalLanguageReminderResult naturalLanguageReminder(const QString& note) const;
    // Takes a time chosen for the note; refused with the English sentence why.
    std::optional<QString> chooseDate(const QDateTime& date, const QString& note);
    // The note changed: its time and accepted suggestion go, and it is read against now.
    void noteChanged();

    // What a learnt note would add to the note; none once dismissed for this text.
    std::optional<QString> completionSuggestion(const QString& note) const;
    void dismissCompletion(const QString& note) { m_dismissedCompletionPrefix = note; }
    // Learns a saved note without a reminder; false when nothing was learnt.
    bool learnCompletion(const Continuation& cue);

private:
    ReminderCalendar calendar() const;
    QTimeZone timeZone() const;
    std::optional<QByteArray> completionHistory() const;

    PinwellPreferences& m_preferences;
    platform::Clock& m_clock;
    std::function<ReminderCalendar()> m_calendar;
    std::function<QTimeZone()> m_timeZone;
    NoteReminderDraft m_reminder;
    // The last note read, against which moment and in which calendar, and what was read.
    struct LastRead {
        QString note;
        QDateTime reference;
        ReminderCalendar calendar;
        LanguageEngine::Analysis analysis;
    };
    mutable std::optional<LastRead> m_lastRead;
    std::optional<QString> m_dismissedCompletionPrefix;
};

} // namespace pinwell
