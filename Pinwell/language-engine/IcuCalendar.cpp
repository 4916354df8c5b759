#include "Pinwell/language-engine/IcuCalendar.h"

#include <QTimeZone>
#include <cmath>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

namespace pinwell {

IcuCalendar::IcuCalendar(const ReminderCalendar& calendar, bool gregorian)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale(calendar.localeId.isEmpty() ? "en_US" : calendar.localeId.constData());
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(
        icu::UnicodeString::fromUTF8(calendar.timeZoneId.toStdString())));
    if (gregorian) {
        m_calendar = std::make_unique<icu::GregorianCalendar>(*zone, locale, status);
    } else {
        m_calendar.reset(icu::Calendar::createInstance(*zone, locale, status));
    }
    if (U_FAILURE(status) || !m_calendar) {
        m_calendar.reset();
        return;
    }
    if (calendar.firstWeekday >= 1 && calendar.firstWeekday <= 7)
        m_calendar->setFirstDayOfWeek(UCalendarDaysOfWeek(calendar.firstWeekday));
    m_calendar->setLenient(true);
    m_calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    m_calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
}

void IcuCalendar::setInstant(const QDateTime& instant) const
{
    UErrorCode status = U_ZERO_ERROR;
    m_calendar->setTime(UDate(instant.toMSecsSinceEpoch()), status);
}

QDateTime IcuCalendar::instant() const
{
    UErrorCode status = U_ZERO_ERROR;
    const UDate time = m_calendar->getTime(status);
    if (U_FAILURE(status) || !std::isfinite(time))
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(time)), Qt::UTC);
}

QDateTime IcuCalendar::startOfDay(const QDateTime& instant) const
{
    setInstant(instant);
    m_calendar->set(UCAL_HOUR_OF_DAY, 0);
    m_calendar->set(UCAL_MINUTE, 0);
    m_calendar->set(UCAL_SECOND, 0);
    m_calendar->set(UCAL_MILLISECOND, 0);
    return this->instant();
}

QDateTime IcuCalendar::addingDays(const QDateTime& instant, int days) const
{
    setInstant(instant);
    UErrorCode status = U_ZERO_ERROR;
    m_calendar->add(UCAL_DATE, days, status);
    return this->instant();
}

int IcuCalendar::weekday(const QDateTime& instant) const
{
    setInstant(instant);
    UErrorCode status = U_ZERO_ERROR;
    return m_calendar->get(UCAL_DAY_OF_WEEK, status);
}

int IcuCalendar::firstWeekday() const
{
    UErrorCode status = U_ZERO_ERROR;
    return int(m_calendar->getFirstDayOfWeek(status));
}

IcuCalendar::Day IcuCalendar::dayOf(const QDateTime& instant) const
{
    setInstant(instant);
    UErrorCode status = U_ZERO_ERROR;
    Day day;
    day.era = m_calendar->get(UCAL_ERA, status);
    day.year = m_calendar->get(UCAL_YEAR, status);
    day.month = m_calendar->get(UCAL_MONTH, status) + 1;
    day.day = m_calendar->get(UCAL_DATE, status);
    return day;
}

int IcuCalendar::yearOf(const QDateTime& instant) const
{
    return dayOf(instant).year;
}

std::optional<QDateTime> IcuCalendar::date(const QDateTime& reference, int year, int month,
                                           int day) const
{
    setInstant(reference);
    m_calendar->set(UCAL_YEAR, year);
    m_calendar->set(UCAL_MONTH, month - 1);
    m_calendar->set(UCAL_DATE, day);
    m_calendar->set(UCAL_HOUR_OF_DAY, 0);
    m_calendar->set(UCAL_MINUTE, 0);
    m_calendar->set(UCAL_SECOND, 0);
    m_calendar->set(UCAL_MILLISECOND, 0);
    const QDateTime result = instant();
    if (!result.isValid())
        return std::nullopt;
    const Day built = dayOf(result);
    if (built.month != month || built.day != day)
        return std::nullopt;
    return result;
}

std::optional<QDateTime> IcuCalendar::wallTime(const QDateTime& day, int hour, int minute) const
{
    const Day wanted = dayOf(day);
    auto resolve = [&](UCalendarWallTimeOption repeated) -> QDateTime {
        setInstant(day);
        m_calendar->setRepeatedWallTimeOption(repeated);
        m_calendar->set(UCAL_HOUR_OF_DAY, hour);
        m_calendar->set(UCAL_MINUTE, minute);
        m_calendar->set(UCAL_SECOND, 0);
        m_calendar->set(UCAL_MILLISECOND, 0);
        const QDateTime result = instant();
        m_calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
        return result;
    };
    const QDateTime first = resolve(UCAL_WALLTIME_FIRST);
    const QDateTime last = resolve(UCAL_WALLTIME_LAST);
    if (!first.isValid() || !last.isValid() || first != last)
        return std::nullopt;
    // A skipped wall time resolves to a later time of day (or another day): not the one asked for.
    setInstant(first);
    UErrorCode status = U_ZERO_ERROR;
    const bool sameClock = m_calendar->get(UCAL_HOUR_OF_DAY, status) == hour &&
                           m_calendar->get(UCAL_MINUTE, status) == minute;
    if (!sameClock || dayOf(first) != wanted)
        return std::nullopt;
    return first;
}

} // namespace pinwell
