/*
 * Reads a note draft for a reminder time, holds the time chosen for it and offers completions
 * learnt from earlier notes. A change to the text must be reported through noteChanged, which
 * drops the old time and fixes the moment and zone that later readings use. Readings go through a
 * one-entry cache, while an accepted time bypasses them as long as the text is the same.
 * Completions depend on a preference, and their history is kept in the preferences.
 */
#include "NoteReading.h"

#include "Pinwell/language-engine/LocalCompletion.h"
#include "Pinwell/model/JsonCoding.h"
#include "Pinwell/storage/PinwellPreferences.h"

namespace pinwell {

NoteReading::NoteReading(Services services)
    : m_preferences(services.preferences), m_clock(services.clock),
      m_calendar(std::move(services.calendar)), m_timeZone(std::move(services.timeZone))
{
    // Set in the body through the stored function, since the one in services has been moved from
    // by now.
    m_reminder.referenceTimeZone = timeZone();
}

ReminderCalendar NoteReading::calendar() const
{
    return m_calendar ? m_calendar() : ReminderCalendar::current();
}

QTimeZone NoteReading::timeZone() const
{
    return m_timeZone ? m_timeZone() : QTimeZone::systemTimeZone();
}

LanguageEngine::Analysis NoteReading::analysis(const QString& note) const
{
    const ReminderCalendar zoned = calendar().withTimeZone(m_reminder.referenceTimeZone.id());
    // Until the note first changes there is no fixed moment, so the clock is used and a cached
    // reading holds only while the clock gives the same value.
    const QDateTime reference = m_reminder.referenceDate.value_or(m_clock.now());
    // The views ask for the reading of the same note several times once the keys rest (the
    // rows, the question for a time, the leave button): a long note is read once.
    if (m_lastRead && m_lastRead->note == note && m_lastRead->reference == reference &&
        m_lastRead->calendar == zoned)
        return m_lastRead->analysis;
    m_lastRead = LastRead{note, reference, zoned, LanguageEngine::analyze(note, reference, zoned)};
    return m_lastRead->analysis;
}

NaturalLanguageReminderResult NoteReading::naturalLanguageReminder(const QString& note) const
{
    const auto& accepted = m_reminder.acceptedSuggestion;
    // The text must match exactly. After any edit the accepted time no longer answers for the
    // note, and the text is analyzed instead.
    if (accepted && accepted->note == note)
        return {NaturalLanguageReminderResult::Reminder{note, accepted->date}};
    return analysis(note).result;
}

std::optional<QString> NoteReading::chooseDate(const QDateTime& date, const QString& note)
{
    // The date comes from a view; one no cue can store is refused like an impossible request.
    if (!date.isValid() || !isStorableDate(date))
        return QStringLiteral("Choose a valid reminder date and time.");
    // A time equal to now is refused too. Both checks come before any assignment, so a refused
    // date leaves the earlier choice in place.
    if (date <= m_clock.now())
        return QStringLiteral("That reminder time has already passed. Choose a future time.");
    m_reminder.date = date;
    m_reminder.referenceTimeZone = timeZone();
    m_reminder.acceptedSuggestion = AcceptedReminderSuggestion{note, date};
    return std::nullopt;
}

void NoteReading::noteChanged()
{
    m_dismissedCompletionPrefix.reset();
    m_reminder.clear();
    // clear() leaves the reference values alone, so they are renewed here. Words such as
    // "tomorrow" then count from this edit, even if the note is read again after midnight.
    m_reminder.referenceDate = m_clock.now();
    m_reminder.referenceTimeZone = timeZone();
}

std::optional<QByteArray> NoteReading::completionHistory() const
{
    return m_preferences.localCompletionHistory();
}

std::optional<QString> NoteReading::completionSuggestion(const QString& note) const
{
    // Dismissal applies to this exact text only: dismissed at "buy", a suggestion may return at
    // "buy m".
    if (!m_preferences.localCompletionEnabled() || m_dismissedCompletionPrefix == note)
        return std::nullopt;
    return LocalCompletion::suggestion(note, completionHistory());
}

bool NoteReading::learnCompletion(const Continuation& cue)
{
    const auto* note = cue.payload.as<ContinuationPayload::Note>();
    // Notes with a reminder are not learnt, nor is any other kind of cue, and the history stays
    // untouched while completion is switched off.
    if (!m_preferences.localCompletionEnabled() || cue.noteReminderAt || !note)
        return false;
    m_preferences.setLocalCompletionHistory(
        LocalCompletion::recordUse(note->text, completionHistory(), m_clock.now()));
    return true;
}

} // namespace pinwell
