#include "Platform/NotificationCenter.h"

#include <cmath>

namespace pinwell::platform {

namespace {

// Beyond this a request could not be meant: about 3,000 years.
constexpr double maximumIntervalSeconds = 1e11;

bool inRange(const QDateTime& date)
{
    return date.isValid() && date.date().year() >= 1 && date.date().year() <= 9999;
}

} // namespace

QString message(NotificationError error)
{
    switch (error) {
    case NotificationError::emptyIdentifier:
        return QStringLiteral("The notification has no identifier.");
    case NotificationError::invalidTrigger:
        return QStringLiteral("The notification’s time is not valid.");
    }
    return {};
}

std::optional<QDateTime> fireDate(const NotificationTrigger& trigger, const QDateTime& addedAt)
{
    if (const auto* interval = std::get_if<TimeIntervalTrigger>(&trigger)) {
        const double seconds = interval->seconds;
        if (!std::isfinite(seconds) || seconds <= 0 || seconds > maximumIntervalSeconds)
            return std::nullopt;
        const QDateTime date = addedAt.addMSecs(qint64(std::ceil(seconds * 1000)));
        return inRange(date) ? std::optional(date.toUTC()) : std::nullopt;
    }
    const auto& calendar = std::get<CalendarTrigger>(trigger);
    const QDate day(calendar.year, calendar.month, calendar.day);
    const QTime time(calendar.hour, calendar.minute, calendar.second.value_or(0));
    if (!day.isValid() || !time.isValid() || !calendar.timeZone.isValid())
        return std::nullopt;
    const QDateTime date(day, time, calendar.timeZone);
    return inRange(date) ? std::optional(date.toUTC()) : std::nullopt;
}

} // namespace pinwell::platform
