#pragma once

#include "Platform/Clock.h"

#include <chrono>
#include <functional>
#include <memory>

namespace pinwell {

// One action waiting for its time on a Clock's continuous time. Scheduling again replaces the
// pending action; cancelling drops it, and a dropped action never runs. Waits longer than a day
// are armed a day at a time (a timer cannot hold much more than 24 days), and every wait is
// bounded to a century, far beyond any date a cue can carry. Delays of zero or less run on the
// clock's next turn, never inside `schedule`. Thread of the clock only.
class DelayedAction {
public:
    using Seconds = std::chrono::duration<double>;

    explicit DelayedAction(platform::Clock& clock);
    ~DelayedAction();
    DelayedAction(const DelayedAction&) = delete;
    DelayedAction& operator=(const DelayedAction&) = delete;

    void schedule(Seconds delay, std::function<void()> action);
    void cancel();
    bool isPending() const { return bool(m_action); }

    static constexpr std::chrono::hours step{24};
    static constexpr std::chrono::hours longest{24 * 365 * 100};

private:
    void arm();
    void fire();

    platform::Clock& m_clock;
    std::unique_ptr<platform::Timer> m_timer;
    std::function<void()> m_action;
    std::chrono::nanoseconds m_due{0};
};

} // namespace pinwell
