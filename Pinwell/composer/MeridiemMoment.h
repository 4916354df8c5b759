#pragma once

#include <QDateTime>
#include <QTimeZone>
#include <optional>

namespace pinwell {

// The moment `hour`:`minute` (hour as typed, 1...12, or 0...23) in the morning or afternoon of
// `day`'s calendar day in `zone`; none when the clock change skips or repeats that time on that
// day.
std::optional<QDateTime> meridiemMoment(const QDateTime& day, int hour, int minute, bool pm,
                                        const QTimeZone& zone);

} // namespace pinwell
