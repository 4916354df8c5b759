#include "Pinwell/context/MemoryContextPreferences.h"

#include "Pinwell/model/WebsiteExclusion.h"

namespace pinwell {

void MemoryContextPreferences::setPaused(bool paused)
{
    m_paused = paused;
    emit exclusionsChanged();
}

void MemoryContextPreferences::setIgnoredApplications(const QStringList& applicationIds)
{
    m_applications = applicationIds;
    emit exclusionsChanged();
}

void MemoryContextPreferences::setIgnoredWebsites(const QStringList& websites)
{
    m_websites.clear();
    for (const QString& website : websites) {
        if (const auto host = normalizedWebsiteHost(website))
            m_websites.append(*host);
    }
    emit exclusionsChanged();
}

bool MemoryContextPreferences::isIgnoredApplication(
    const std::optional<QString>& applicationId) const
{
    return applicationId && m_applications.contains(*applicationId);
}

bool MemoryContextPreferences::isIgnoredWebsite(const std::optional<QString>& text) const
{
    if (!text)
        return false;
    const auto host = normalizedWebsiteHost(*text);
    if (!host)
        return false;
    for (const QString& entry : m_websites) {
        if (*host == entry || host->endsWith(u'.' + entry))
            return true;
    }
    return false;
}

} // namespace pinwell
