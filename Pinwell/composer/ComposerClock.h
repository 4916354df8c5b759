#pragma once

#include <QDateTime>
#include <QTimeZone>
#include <functional>

namespace pinwell {

// The present moment and the person's time zone as the composer reads them; tests pin both.
struct ComposerClock {
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    std::function<QTimeZone()> timeZone = [] { return QTimeZone::systemTimeZone(); };
};

} // namespace pinwell
