#pragma once

#include "Pinwell/context/ContextPreferences.h"

#include <QStringList>

namespace pinwell {

// Settings held in memory, for tests and tools. Websites are stored as bare hosts; a host also
// excludes its subdomains.
class MemoryContextPreferences final : public ContextPreferences {
    Q_OBJECT
public:
    using ContextPreferences::ContextPreferences;

    void setPaused(bool paused);
    void setIgnoredApplications(const QStringList& applicationIds);
    // Entries that name no website are dropped.
    void setIgnoredWebsites(const QStringList& websites);
    QStringList ignoredWebsites() const { return m_websites; }

    bool isPaused() const override { return m_paused; }
    bool isIgnoredApplication(const std::optional<QString>& applicationId) const override;
    bool isIgnoredWebsite(const std::optional<QString>& text) const override;

private:
    bool m_paused = false;
    QStringList m_applications;
    QStringList m_websites;
};

} // namespace pinwell
