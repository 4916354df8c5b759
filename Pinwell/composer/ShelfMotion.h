#pragma once

#include <chrono>

namespace pinwell {

// How far the shelf's tiles have come in their arrivals and removals: a spring with a response
// of 0.38 s and a damping fraction of 0.86 (it settles within half a second, overshooting by
// under one percent), or, with reduced motion, an ease-out of 0.12 s.
struct ShelfMotion {
    static constexpr double response = 0.38;
    static constexpr double dampingFraction = 0.86;
    static constexpr std::chrono::milliseconds springDuration{500};
    static constexpr std::chrono::milliseconds reducedDuration{120};

    static std::chrono::milliseconds duration(bool reduced)
    {
        return reduced ? reducedDuration : springDuration;
    }
    // The progress, 0 at the start and 1 in place, `elapsed` seconds in.
    static double progress(double elapsed, bool reduced);
};

} // namespace pinwell
