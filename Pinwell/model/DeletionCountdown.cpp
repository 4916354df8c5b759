/*
 * Times a message without ticking: it keeps the seconds left and the moment they were counted
 * from, and each reading subtracts what has passed since. Pausing takes the elapsed time off the
 * remainder and drops the start; resuming sets a new start. Times passed to one countdown must
 * come from the same clock.
 */
#include "Pinwell/model/DeletionCountdown.h"

#include <algorithm>
#include <cmath>

namespace pinwell {
namespace {

double elapsedSince(const std::optional<double>& startedAt, double now)
{
    if (!startedAt)
        return 0;
    const double elapsed = now - *startedAt;
    // A start time after now (a clock read out of order) subtracts nothing.
    return elapsed >= 0 ? elapsed : 0;
}

} // namespace

DeletionCountdown DeletionCountdown::started(double seconds, double now)
{
    const double duration = std::max(seconds, minimumDuration);
    return {duration, duration, now};
}

void DeletionCountdown::pause(double now)
{
    if (!startedAt)
        return;
    // Needs startedAt, so it comes before the reset: 5 seconds left at time 10, paused at 12,
    // stores 3.
    remaining = std::max(remaining - elapsedSince(startedAt, now), 0.0);
    startedAt.reset();
}

void DeletionCountdown::resume(double now)
{
    if (!startedAt)
        startedAt = now;
}

double DeletionCountdown::progress(bool wholeSeconds, double now) const
{
    double left = std::max(remaining - elapsedSince(startedAt, now), 0.0);
    // With 2.1 of 5 seconds left this gives 3, so 0.6. The cap below matters when 4.5 of 4.5
    // rounds up to 5.
    if (wholeSeconds)
        left = std::ceil(left);
    if (!(duration > 0)) // a record made without a duration; never divide by zero
        return left > 0 ? 1.0 : 0.0;
    return std::min(left / duration, 1.0);
}

std::chrono::nanoseconds deletionCountdownClockOrigin(const platform::Clock& clock)
{
    // Set once, by the first call; a later call with another clock still gets this origin.
    static const std::chrono::nanoseconds origin = clock.monotonic();
    return origin;
}

double deletionCountdownTime(const platform::Clock& clock)
{
    const std::chrono::nanoseconds since = clock.monotonic() - deletionCountdownClockOrigin(clock);
    return std::chrono::duration<double>(since).count();
}

} // namespace pinwell
