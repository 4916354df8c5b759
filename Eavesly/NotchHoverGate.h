#pragma once

#include "Platform/Clock.h"

#include <functional>
#include <memory>

namespace eavesly {

// Turns pointer entries and exits into one open signal: `onOpen` runs `openDelay` seconds after
// the first entry, unless the pointer stays away for `cancelGrace` seconds before that. A
// return within the grace keeps the first entry's open time.
class NotchHoverGate {
public:
    NotchHoverGate(double openDelay, double cancelGrace, pinwell::platform::Clock& clock);
    ~NotchHoverGate();

    double openDelay;
    double cancelGrace;
    std::function<void()> onOpen;

    bool isPending() const { return m_openTask != nullptr; }

    void pointerEntered();
    void pointerExited();
    void cancelImmediately();

private:
    pinwell::platform::Clock& m_clock;
    std::unique_ptr<pinwell::platform::Timer> m_openTask;
    std::unique_ptr<pinwell::platform::Timer> m_cancelTask;
};

} // namespace eavesly
