// The cue that best matches the current place, and the resting notch's title.
#include "PillWaking.h"

#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/notch-model/CueWaking.h"
#include "Pinwell/notch-model/PillState.h"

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

QString PillWaking::localizedSleepingTitle() const
{
    int count = 0;
    return m_localize(sleepingTitleTemplate(&count))
        .replace(QStringLiteral("{0}"), QString::number(count));
}

} // namespace pinwell
