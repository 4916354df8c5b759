#pragma once

#include <QObject>
#include <chrono>
#include <functional>
#include <memory>

namespace pinwell {

class PinwellPreferences;
namespace platform {
class Clock;
class SystemTrayHost;
class Timer;
} // namespace platform

// Keeps a way into the program. With the pill hidden, the tray icon is the only one; when the
// desktop's system tray goes away (a panel closed or crashed) and does not come back within a
// moment, the pill is shown again and the person is told once. At start the tray host gets
// longer to appear, as panels often start after the programs of a login. Main thread only.
class TrayFallback : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds graceAfterLoss{3000};
    static constexpr std::chrono::milliseconds graceAtStart{15000};

    TrayFallback(PinwellPreferences& preferences, platform::SystemTrayHost& tray,
                 platform::Clock& clock, QObject* parent = nullptr);
    ~TrayFallback() override;

    // Called once the pill has been brought back.
    std::function<void()> onPillBroughtBack;

    void start();

private:
    void watch(std::chrono::milliseconds grace);
    void bringThePillBack();

    PinwellPreferences& m_preferences;
    platform::SystemTrayHost& m_tray;
    std::unique_ptr<platform::Timer> m_timer;
};

} // namespace pinwell
