#pragma once

#include <chrono>
#include <memory>

namespace pinwell {

class PinwellPreferences;

namespace platform {
class Clock;
class Timer;
} // namespace platform

// Lets a slider change its setting at every step while the settings file is written at most
// once per `interval`: the first change of a burst holds the preference writes back, and the
// end of the interval (or the throttle's end) releases them, writing the file once.
class SettingsWriteThrottle {
public:
    static constexpr std::chrono::milliseconds interval{250};

    SettingsWriteThrottle(PinwellPreferences& preferences, platform::Clock& clock);
    ~SettingsWriteThrottle();
    SettingsWriteThrottle(const SettingsWriteThrottle&) = delete;
    SettingsWriteThrottle& operator=(const SettingsWriteThrottle&) = delete;

    // Called before each change of a setting the slider makes.
    void willChange();
    // Writes what is held now.
    void flush();
    bool isHolding() const { return m_holding; }

private:
    PinwellPreferences& m_preferences;
    std::unique_ptr<platform::Timer> m_timer;
    bool m_holding = false;
};

} // namespace pinwell
