#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace pinwell::e2e {

// How long a journey waits for something a person would see happen "at once".
constexpr std::chrono::milliseconds defaultWait = std::chrono::seconds(20);

// The machine's load as the waits read it: the minute's average and the tasks that want a
// processor now, the reading one not counted.
struct MachineLoad {
    double minuteAverage = 0;
    double runnable = 0;
};
// Where the waits read the load: /proc/loadavg, or (for a test of the waits) `read`; an empty
// function goes back to the machine's.
void readLoadWith(std::function<std::optional<MachineLoad>()> read);

// How many times slower than an idle machine this one runs now: the tasks that want a
// processor (the build beside the tests, the journeys running side by side) per processor, at
// least 1 and at most 6. It follows the load of the last few seconds as well as the minute's
// average, so that a burst of load is waited out before the average has risen.
double patience();
// `deadline` stretched by the patience the machine asks for now: for a span a person lets pass,
// and for the answer to one call. A wait that asks again and again (below) follows the patience
// while it waits instead, so that a wait ends on what it waits for, not on a machine that was
// merely busy; a wait for something that must not happen only takes longer to pass.
std::chrono::milliseconds patient(std::chrono::milliseconds deadline);

// Asks again every few milliseconds, letting the test's own event loop run in between (a local
// page server, for one, answers from it), until the condition holds or the deadline passes, each
// moment of the wait counted as the machine's patience at that moment allows: at a patience of
// 3, a second counts a third. Returns whether it held; it returns as soon as it does, so a
// generous deadline costs nothing.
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
