#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace pinwell::e2e {

// How long a journey waits for something a person would see happen "at once".
constexpr std::chrono::milliseconds defaultWait = std::chrono::seconds(10);

// Asks again every few milliseconds, letting the test's own event loop run in between (a local
// page server, for one, answers from it), until the condition holds or the deadline passes.
// Returns whether it held; it returns as soon as it does, so a generous deadline costs nothing.
bool waitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = defaultWait);

// The same for a read that gives a value once there is one.
template <typename T>
std::optional<T> waitFor(const std::function<std::optional<T>()>& read,
                         std::chrono::milliseconds deadline = defaultWait)
{
    std::optional<T> value;
    waitUntil([&] { return (value = read()).has_value(); }, deadline);
    return value;
}

} // namespace pinwell::e2e
