#pragma once

#include <algorithm>
#include <optional>

namespace pinwell {

// Whether a surface has been on screen long enough to peek. Times are seconds of the monotonic
// clock. After a wake, a new workspace or another application coming to the front, peeks are
// held back for a moment.
template <typename Surface> struct PeekReadiness {
    static constexpr double readinessTime = 0.15;
    static constexpr double blockAfterSwitch = 0.35;
    static constexpr double retryInterval = 0.2;

    double blockedUntil = 0;
    std::optional<Surface> surface;
    std::optional<double> visibleSince;

    // The first call for a newly visible surface starts timing and answers false; a later call
    // for the same, still visible surface answers true once the readiness time has passed.
    bool allowsPeek(const std::optional<Surface>& candidate, bool visible, double now)
    {
        if (now < blockedUntil || !visible || !candidate) {
            forgetSurface();
            return false;
        }
        if (surface == candidate && visibleSince)
            return now - *visibleSince >= readinessTime;
        surface = candidate;
        visibleSince = now;
        return false;
    }

    void blockFrom(double now)
    {
        blockedUntil = now + blockAfterSwitch;
        forgetSurface();
    }

    void forgetSurface()
    {
        surface.reset();
        visibleSince.reset();
    }

    // How long a retry asked for at `now` waits: never less than the retry interval, and never
    // ending inside the block, where it could only be refused and the retries would run out
    // before a freshly shown surface is ready.
    double retryDelay(double now) const
    {
        return std::max(retryInterval, blockedUntil - now + 0.01);
    }
};

} // namespace pinwell
