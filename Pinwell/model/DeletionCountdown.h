#pragma once

#include "Platform/Clock.h"

#include <chrono>
#include <optional>

namespace pinwell {

// What holds the deletion message on screen: the pointer over it, keyboard focus or screen-reader
// focus on one of its controls. While any hold applies the countdown is paused.
enum class DeletionFeedbackHold { hover, keyboard, voiceOver };

// The timing of the message that follows a deletion. Times are seconds on the countdown clock.
struct DeletionCountdown {
    static constexpr double minimumDuration = 0.001;

    double duration = minimumDuration;
    double remaining = minimumDuration; // at `startedAt`, or the time left while paused
    std::optional<double> startedAt;    // absent while paused

    bool isRunning() const { return startedAt.has_value(); }

    // A countdown of `seconds` (at least 0.001), running from `now`.
    static DeletionCountdown started(double seconds, double now);
    // Keeps the time left and stops; pausing twice subtracts nothing more.
    void pause(double now);
    // Runs again from `now` with the time that was left.
    void resume(double now);

    // The fraction of the message time that is left, 0 to 1; with `wholeSeconds` the time left is
    // rounded up to whole seconds first.
    double progress(bool wholeSeconds, double now) const;

    bool operator==(const DeletionCountdown&) const = default;
};

// The origin of the countdown clock: the given clock's continuous reading the first time any
// part asks, kept for the rest of the process.
std::chrono::nanoseconds deletionCountdownClockOrigin(const platform::Clock& clock);

// The current countdown time: seconds since the origin on the given clock.
double deletionCountdownTime(const platform::Clock& clock);

} // namespace pinwell
