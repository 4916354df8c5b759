// The cue that best matches the current place, and the resting notch's title.
#include "PillWaking.h"

#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/notch-model/CueWaking.h"
#include "Pinwell/notch-model/PillState.h"

#include <algorithm>

namespace pinwell {

namespace {

const QString countedTitle = QStringLiteral("You left {0} things here.");

} // namespace

std::optional<Continuation> PillWaking::bestCueForCurrentContext() const
{
    const auto best = m_waking.bestCueMatch(m_pill.currentContext());
    if (!best)
        return std::nullopt;
    return best->first;
}

bool PillWaking::hasCueForCurrentContext() const
{
    const MatchableCues::Place place(m_pill.currentContext());
    MatchableCues& keys = m_waking.visits().matchableCues();
    const auto matches = [&](const Continuation& cue) {
        return keys.match(cue, place).has_value();
    };
    const QList<Continuation>& cues = m_cues.continuations();
    // The cue the pill woke here most likely still matches it: it is asked first. Looked for in
    // the list rather than by findCue, whose index a changed list would have to build again.
    if (!m_pill.presentedCueIDs().isEmpty()) {
        const QUuid& woken = m_pill.presentedCueIDs().first();
        const auto found =
            std::find_if(cues.begin(), cues.end(),
                         [&woken](const Continuation& cue) { return cue.id == woken; });
        if (found != cues.end() && matches(*found))
            return true;
    }
    return std::any_of(cues.begin(), cues.end(), matches);
}

// The English title, with "{0}" standing for the number in the counted form.
QString PillWaking::sleepingTitleTemplate(int* count) const
{
    if (m_pill.isCaptureHint())
        return QStringLiteral("Anything to leave here?");
    const int presented = presentedCueCount();
    if (m_pill.reminder() && m_pill.reminder()->type() == AttachmentType::note &&
        m_pill.reminder()->noteReminderAt)
        return presented < 2 ? QStringLiteral("Reminder due") : QStringLiteral("Reminders due");
    if (presented < 2)
        return QStringLiteral("You left something here.");
    *count = presented;
    return countedTitle;
}

QString PillWaking::sleepingTitle() const
{
    int count = 0;
    return sleepingTitleTemplate(&count).replace(QStringLiteral("{0}"), QString::number(count));
}

// Looked up with its number in place: the lookup finds the counted template, writes the number
// in the language's digits and gives it the words that agree with it.
QString PillWaking::localizedSleepingTitle() const
{
    return m_localize(sleepingTitle());
}

} // namespace pinwell
