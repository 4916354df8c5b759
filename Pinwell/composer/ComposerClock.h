#pragma once

#include "Pinwell/ui-kit/MotionPreference.h"
#include "Platform/Clock.h"

#include <QDateTime>
#include <QTimeZone>
#include <functional>

namespace pinwell {

// The present moment, the person's time zone, the clock that paces the composer's animations
// and waits, and the reduce-motion setting, as the composer reads them; tests pin them all.
struct ComposerClock {
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    std::function<QTimeZone()> timeZone = [] { return QTimeZone::systemTimeZone(); };
    platform::Clock* clock = nullptr; // none: the system clock
    std::function<bool()> reduceMotion = [] { return systemReducesMotion(); };

    platform::Clock& animationClock() const { return clock ? *clock : platform::Clock::system(); }
};

} // namespace pinwell
