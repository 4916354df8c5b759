/*
 * Switches the pill back on when it is off and the tray stays unavailable for a grace period. Both
 * start and the tray's signal lead to watch, whose timer ends in bringThePillBack; the tray's
 * return stops the timer.
 */
#include "Pinwell/app/tray/TrayFallback.h"

#include "Pinwell/storage/PinwellPreferences.h"
#include "Platform/Clock.h"
#include "Platform/SystemTrayHost.h"

namespace pinwell {

TrayFallback::TrayFallback(PinwellPreferences& preferences, platform::SystemTrayHost& tray,
                           platform::Clock& clock, QObject* parent)
    : QObject(parent), m_preferences(preferences), m_tray(tray), m_timer(clock.makeTimer())
{
    m_timer->setSingleShot(true);
    m_timer->onTimeout = [this] { bringThePillBack(); };
    connect(&tray, &platform::SystemTrayHost::availabilityChanged, this, [this](bool available) {
        if (available)
            m_timer->stop();
        else
            watch(graceAfterLoss);
    });
}

TrayFallback::~TrayFallback() = default;

void TrayFallback::start()
{
    if (!m_tray.isAvailable())
        watch(graceAtStart);
}

void TrayFallback::watch(std::chrono::milliseconds grace)
{
    if (!m_preferences.showNotch())
        m_timer->start(grace);
}

void TrayFallback::bringThePillBack()
{
    // Checked again because the preference may have changed during the wait.
    if (m_tray.isAvailable() || m_preferences.showNotch())
        return;
    // Stored before the callback runs, so the callback already sees the pill switched on.
    m_preferences.setShowNotch(true);
    if (onPillBroughtBack)
        onPillBroughtBack();
}

} // namespace pinwell
