/*
 * Turns a typed time into a UTC moment, giving none when the zone's clock makes it ambiguous or
 * impossible.
 */
#include "Pinwell/composer/MeridiemMoment.h"

namespace pinwell {

std::optional<QDateTime> meridiemMoment(const QDateTime& day, int hour, int minute, bool pm,
                                        const QTimeZone& zone)
{
    const QDate date = day.toTimeZone(zone).date();
    // 12 in the morning becomes 0, 12 in the afternoon stays 12, and 15 with pm stays 15.
    const QTime time((hour % 12) + (pm ? 12 : 0), minute);
    const QDateTime moment(date, time, zone);
    if (!moment.isValid())
        return std::nullopt;
    const QDateTime local = moment.toTimeZone(zone);
    if (local.date() != date || local.time() != time)
        return std::nullopt; // skipped by the clock change
    // Repeated: the same wall time also occurs an offset change away.
    const int before = zone.offsetFromUtc(moment.addSecs(-3 * 3600));
    const int after = zone.offsetFromUtc(moment.addSecs(3 * 3600));
    if (before != after) {
        // Going from +2 h to +1 h, the shifts are 3600 and -3600 seconds, covering either
        // occurrence.
        for (const int shift : {before - after, after - before}) {
            const QDateTime other = moment.addSecs(shift).toTimeZone(zone);
            if (other.date() == date && other.time() == time)
                return std::nullopt;
        }
    }
    return moment.toUTC();
}

} // namespace pinwell
