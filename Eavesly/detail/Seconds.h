#pragma once

#include <chrono>
#include <cmath>

namespace eavesly::detail {

// A wait in seconds as timer milliseconds; negative and non-finite waits count as 0.
inline std::chrono::milliseconds toMilliseconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0)
        return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}

inline double toSeconds(std::chrono::nanoseconds duration)
{
    return std::chrono::duration<double>(duration).count();
}

} // namespace eavesly::detail
