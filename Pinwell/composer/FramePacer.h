#pragma once

#include "Platform/Clock.h"

#include <chrono>
#include <functional>
#include <memory>

namespace pinwell {

// Paces a short animation: the first frame at once, then one every 1/60 second until stopped,
// with the seconds since the start at hand.
class FramePacer {
public:
    explicit FramePacer(platform::Clock& clock) : m_clock(clock) {}

    bool isRunning() const { return m_running; }
    // Runs `frame` now and, while still running afterwards, on every tick.
    void start(std::function<void()> frame);
    void stop();
    double elapsedSeconds() const;

private:
    platform::Clock& m_clock;
    std::unique_ptr<platform::Timer> m_timer;
    std::chrono::nanoseconds m_began{0};
    bool m_running = false;
};

// Runs `work` on a later turn of the event loop, once however often it is asked for before
// then; nothing runs when `owner` is gone by then. `queued` is the owner's flag for it.
void queueOnce(QObject* owner, bool& queued, std::function<void()> work);

} // namespace pinwell
