// The cue that best matches the current place, and the resting notch's title.
#include "NotchViewModel.h"

namespace pinwell {

namespace {

const QString countedTitle = QStringLiteral("You left {0} things here.");

} // namespace

std::optional<Continuation> NotchViewModel::bestCueForCurrentContext() const
{
    const auto best = bestCueMatch(m_cues->continuations(), m_pill.currentContext());
    if (!best)
        return std::nullopt;
    return best->first;
}

// The English title, with "{0}" standing for the number in the counted form.
QString NotchViewModel::sleepingTitleTemplate(int* count) const
{
    if (m_pill.isCaptureHint())
        return QStringLiteral("Anything to leave here?");
    const int presented = int(presentedCues().size());
    if (m_pill.reminder() && m_pill.reminder()->type() == AttachmentType::note &&
        m_pill.reminder()->noteReminderAt)
        return presented < 2 ? QStringLiteral("Reminder due") : QStringLiteral("Reminders due");
    if (presented < 2)
        return QStringLiteral("You left something here.");
    *count = presented;
    return countedTitle;
}

QString NotchViewModel::sleepingTitle() const
{
    int count = 0;
    return sleepingTitleTemplate(&count).replace(QStringLiteral("{0}"), QString::number(count));
}

QString NotchViewModel::localizedSleepingTitle() const
{
    int count = 0;
    return localized(sleepingTitleTemplate(&count))
        .replace(QStringLiteral("{0}"), QString::number(count));
}

} // namespace pinwell
