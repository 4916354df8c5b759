// The reminder reading of the note draft and local completion of notes left before.
#include "NotchViewModel.h"

#include "Pinwell/language-engine/LanguageEngine.h"
#include "Pinwell/language-engine/LocalCompletion.h"
#include "Pinwell/storage/PinwellPreferences.h"

namespace pinwell {

namespace {

// Reads a reminder time out of the note draft and suggests completions from notes recorded before.
// Each real change of the draft drops the accepted date and the dismissed completion, and sets a
// new reference date and time zone for the analysis. A date set through setReminderDraftDate is
// kept together with the note text and goes before the analysis as long as that text stands.
const QString pastReminderText =
    QStringLiteral("That reminder time has already passed. Choose a future time.");

} // namespace

// The note read in the reminder time zone, against the moment of its last change.
LanguageEngine::Analysis NotchViewModel::noteAnalysis() const
{
    // Until a first change has set the reference date, the analysis falls back to the present
    // moment.
    const ReminderCalendar calendar =
        reminderCalendar().withTimeZone(m_reminderReferenceTimeZone.id());
    return LanguageEngine::analyze(m_noteDraft, m_reminderReferenceDate.value_or(now()), calendar);
}

NaturalLanguageReminderResult NotchViewModel::naturalLanguageReminder() const
{
    if (m_acceptedReminderSuggestion && m_acceptedReminderSuggestion->note == m_noteDraft)
        return {NaturalLanguageReminderResult::Reminder{m_noteDraft,
                                                        m_acceptedReminderSuggestion->date}};
    return noteAnalysis().result;
}

bool NotchViewModel::parseReminderText() const
{
    return noteAnalysis().hasTemporalIntent;
}

void NotchViewModel::setReminderDraftDate(const QDateTime& date)
{
    // The date comes from a view; one no cue can store is refused like an impossible request.
    if (!date.isValid() || !isStorableDate(date)) {
        setValidationMessage(QStringLiteral("Choose a valid reminder date and time."));
        return;
    }
    // A date equal to now is refused as well: at 10:00:00, a choice of 10:00:00 has passed. Both
    // refusals return before a field is set, so an earlier choice stays.
    if (date <= now()) {
        setValidationMessage(pastReminderText);
        return;
    }
    m_noteReminderDraft = date;
    m_reminderReferenceTimeZone = currentTimeZone();
    m_acceptedReminderSuggestion = AcceptedReminderSuggestion{m_noteDraft, date};
    setValidationMessage(std::nullopt);
}

void NotchViewModel::noteDraftDidChange(const QString& previous)
{
    // Setting the same text again must not drop an accepted reminder or bring back a dismissed
    // completion.
    if (m_noteDraft == previous)
        return;
    m_dismissedCompletionPrefix.reset();
    m_acceptedReminderSuggestion.reset();
    m_noteReminderDraft.reset();
    m_reminderReferenceDate = now();
    m_reminderReferenceTimeZone = currentTimeZone();
    setValidationMessage(std::nullopt);
}

std::optional<QByteArray> NotchViewModel::localCompletionHistory() const
{
    return m_preferences.localCompletionHistory();
}

std::optional<QString> NotchViewModel::localCompletionSuggestion() const
{
    const auto kind = m_state.kind();
    const auto* attaching = std::get_if<NotchState::Attaching>(&m_state.value);
    const bool notePlace = kind == NotchState::Kind::choosingAttachment ||
                           kind == NotchState::Kind::enteringNote ||
                           (attaching && attaching->type == AttachmentType::note);
    // A dismissal holds for the whole draft text, not for what begins with it: after "Call" is
    // dismissed, "Call M" may get a suggestion again.
    if (!notePlace || !m_preferences.localCompletionEnabled() || m_saving->isSaving() ||
        m_dismissedCompletionPrefix == m_noteDraft)
        return std::nullopt;
    return LocalCompletion::suggestion(m_noteDraft, localCompletionHistory());
}

bool NotchViewModel::dismissCompletionSuggestion()
{
    if (!localCompletionSuggestion())
        return false;
    m_dismissedCompletionPrefix = m_noteDraft;
    emit changed();
    return true;
}

void NotchViewModel::recordLocalCompletion(const Continuation& cue)
{
    const auto* note = cue.payload.as<ContinuationPayload::Note>();
    // Notes with a reminder stay out of the history. The pointer is null for a payload that is not
    // a note, so it is tested before its text is read.
    if (!m_preferences.localCompletionEnabled() || cue.noteReminderAt || !note)
        return;
    m_preferences.setLocalCompletionHistory(
        LocalCompletion::recordUse(note->text, localCompletionHistory(), now()));
    emit changed();
}

} // namespace pinwell
