/*
 * Merges a burst of changes into one write: willChange opens a hold and starts the timer, and
 * flush, run by the timer, the destructor or a caller, closes it.
 */
#include "Pinwell/settings/SettingsWriteThrottle.h"

#include "Pinwell/storage/PinwellPreferences.h"
#include "Platform/Clock.h"

namespace pinwell {

SettingsWriteThrottle::SettingsWriteThrottle(PinwellPreferences& preferences,
                                             platform::Clock& clock)
    : m_preferences(preferences), m_timer(clock.makeTimer())
{
    m_timer->setSingleShot(true);
    m_timer->onTimeout = [this] { flush(); };
}

SettingsWriteThrottle::~SettingsWriteThrottle()
{
    flush();
}

void SettingsWriteThrottle::willChange()
{
    // Later changes do not restart the timer, so a long drag cannot postpone the write.
    if (m_holding)
        return;
    m_holding = true;
    m_preferences.holdWrites();
    m_timer->start(interval);
}

void SettingsWriteThrottle::flush()
{
    m_timer->stop();
    if (!m_holding)
        return;
    m_holding = false;
    m_preferences.releaseWrites();
}

} // namespace pinwell
