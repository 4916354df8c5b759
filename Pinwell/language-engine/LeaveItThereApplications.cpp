#include "Pinwell/language-engine/LeaveItThereApplications.h"

#include "Pinwell/language-engine/BoundedCache.h"
#include "Pinwell/language-engine/LeaveItTherePhrases.h"
#include "Pinwell/language-engine/TextTools.h"

#include <QSet>

namespace pinwell {
namespace {

std::optional<QString> cachedCoreName(const QString& name)
{
    static BoundedCache<QString, std::optional<QString>> cache(4096);
    if (auto hit = cache.value(name))
        return *hit;
    auto core = LeaveItTherePhrases::coreApplicationName(name);
    cache.insert(name, core);
    return core;
}

} // namespace

LeaveItThereApplications::LeaveItThereApplications(const QList<LeaveItThereApp>& applications)
    : m_applications(applications)
{
}

void LeaveItThereApplications::prepare() const
{
    if (m_prepared)
        return;
    m_prepared = true;
    m_normalized.reserve(m_applications.size());
    m_core.reserve(m_applications.size());
    for (const LeaveItThereApp& app : m_applications) {
        m_normalized.append(LeaveItTherePhrases::normalizedApplicationName(app.name));
        m_core.append(cachedCoreName(app.name));
    }
}

std::optional<LeaveItThereTarget> LeaveItThereApplications::exactMatch(const QString& phrase) const
{
    const QString n = LeaveItTherePhrases::normalizedApplicationName(phrase);
    if (n.isEmpty())
        return std::nullopt;
    prepare();
    QList<qsizetype> matches;
    for (qsizetype i = 0; i < m_normalized.size(); ++i) {
        if (m_normalized[i] == n)
            matches.append(i);
    }
    return unique(matches);
}

std::optional<LeaveItThereTarget> LeaveItThereApplications::looseMatch(const QString& phrase) const
{
    const QString n = LeaveItTherePhrases::normalizedApplicationName(phrase);
    if (text::characterCount(n) < 3)
        return std::nullopt;
    prepare();
    QList<qsizetype> matches;
    for (qsizetype i = 0; i < m_core.size(); ++i) {
        if (m_core[i] && *m_core[i] == n)
            matches.append(i);
    }
    return unique(matches);
}

std::optional<LeaveItThereTarget>
LeaveItThereApplications::unique(const QList<qsizetype>& matches) const
{
    if (matches.isEmpty())
        return std::nullopt;
    QSet<QString> identifiers;
    for (const qsizetype i : matches)
        identifiers.insert(text::lowercased(m_applications[i].applicationId));
    if (identifiers.size() != 1)
        return std::nullopt;
    // A place stores the application's own name, whichever of its names the sentence used (its
    // desktop-file id, say): the first name listed for the application is that name.
    const LeaveItThereApp& first = m_applications[matches.first()];
    const QString identifier = text::lowercased(first.applicationId);
    for (const LeaveItThereApp& app : m_applications)
        if (text::lowercased(app.applicationId) == identifier)
            return LeaveItThereTarget{LeaveItThereTarget::Application{app.name, app.applicationId}};
    return std::nullopt;
}

} // namespace pinwell
