#pragma once

#include "Platform/SystemEvents.h"

namespace pinwell::platform {

// System events that a test sends when it wants them, with a scripted idle time.
class FakeSystemEvents final : public SystemEvents {
    Q_OBJECT
public:
    using SystemEvents::SystemEvents;

    void setIdleSeconds(std::optional<double> seconds) { m_idleSeconds = seconds; }
    std::optional<double> idleSeconds() const override { return m_idleSeconds; }

    void sleep() { emit willSleep(); }
    void wake() { emit didWake(); }
    void wakeScreens() { emit screensDidWake(); }
    void lockScreen() { emit screenLocked(); }
    void unlockScreen() { emit screenUnlocked(); }
    void changeTimeZone() { emit timeZoneChanged(); }

private:
    std::optional<double> m_idleSeconds;
};

} // namespace pinwell::platform
