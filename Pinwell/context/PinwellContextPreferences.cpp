#include "Pinwell/context/PinwellContextPreferences.h"

#include "Pinwell/storage/PinwellPreferences.h"

namespace pinwell {

PinwellContextPreferences::PinwellContextPreferences(PinwellPreferences& preferences,
                                                     QObject* parent)
    : ContextPreferences(parent), m_preferences(preferences)
{
    for (auto signal :
         {&PinwellPreferences::ignoredApplicationsChanged, &PinwellPreferences::isPausedChanged,
          &PinwellPreferences::ignoredWebsitesChanged})
        connect(&m_preferences, signal, this, &ContextPreferences::exclusionsChanged);
}

bool PinwellContextPreferences::isPaused() const
{
    return m_preferences.isPaused();
}

bool PinwellContextPreferences::isIgnoredApplication(
    const std::optional<QString>& applicationId) const
{
    return m_preferences.isIgnoredApplication(applicationId);
}

bool PinwellContextPreferences::isIgnoredWebsite(const std::optional<QString>& text) const
{
    return m_preferences.isIgnoredWebsite(text);
}

} // namespace pinwell
