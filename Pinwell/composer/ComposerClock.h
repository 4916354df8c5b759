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
    platform::Clock* clock = nullptr; // none: the composer's view sets its controller's clock
    std::function<bool()> reduceMotion = [] { return systemReducesMotion(); };

    platform::Clock& animationClock() const { return *clock; }

    // This clock, pacing with `fallback` when it names no clock of its own.
    ComposerClock pacedBy(platform::Clock& fallback) const
    {
        ComposerClock paced = *this;
        if (!paced.clock)
            paced.clock = &fallback;
        return paced;
    }
};

} // namespace pinwell
