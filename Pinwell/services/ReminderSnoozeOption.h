#pragma once

#include "Pinwell/model/RawValue.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace pinwell {

class LanguageStore;

// The ways to set a cue aside for a while, in the order they are offered.
enum class ReminderSnoozeOption { tenMinutes, thirtyMinutes, oneHour, tomorrowMorning };

template <> struct EnumTexts<ReminderSnoozeOption> {
    static constexpr std::array<std::u16string_view, 4> texts{u"tenMinutes", u"thirtyMinutes",
                                                              u"oneHour", u"tomorrowMorning"};
};

// The English label ("In 10 Minutes", ...); views look it up when they show it.
QString label(ReminderSnoozeOption option);
// The label in the chosen language.
QString localizedLabel(ReminderSnoozeOption option, const LanguageStore& store);

// Until when the option sets a cue aside: 10, 30 or 60 minutes from `now`, or 09:00 on the
// next calendar day in `timeZone`.
QDateTime snoozeDate(ReminderSnoozeOption option, const QDateTime& now,
                     const QTimeZone& timeZone = QTimeZone::systemTimeZone());

} // namespace pinwell
