#include "Pinwell/ui-kit/ContextApplicationIconCache.h"

#include <QTextBoundaryFinder>

namespace pinwell {

namespace {

// User-perceived characters.
int characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace

ContextApplicationIconCache::ContextApplicationIconCache(Resolver resolve, platform::Clock& clock)
    : m_resolve(std::move(resolve)), m_clock(clock)
{
}

bool ContextApplicationIconCache::isAcceptableIdentifier(const QString& identifier)
{
    if (identifier.isEmpty())
        return false;
    // Cheap bound first: more UTF-16 units than characters are possible, never fewer.
    if (identifier.size() > maxIdentifierLength && characterCount(identifier) > maxIdentifierLength)
        return false;
    for (const QChar c : identifier) {
        if (c.isSpace() || c == QLatin1Char('/'))
            return false;
    }
    return true;
}

std::optional<QIcon> ContextApplicationIconCache::icon(const std::optional<QString>& identifier)
{
    if (!identifier || !isAcceptableIdentifier(*identifier))
        return std::nullopt;
    const std::chrono::nanoseconds now = m_clock.monotonic();
    const auto found = m_entries.constFind(*identifier);
    if (found != m_entries.constEnd() && now - found->date < timeToLive)
        return found->image;
    std::optional<QIcon> image = m_resolve ? m_resolve(*identifier) : std::nullopt;
    if (m_entries.size() >= capacity)
        evictOldest();
    m_entries.insert(*identifier, Entry{image, now});
    return image;
}

void ContextApplicationIconCache::evictOldest()
{
    auto oldest = m_entries.begin();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->date < oldest->date)
            oldest = it;
    }
    if (oldest != m_entries.end())
        m_entries.erase(oldest);
}

} // namespace pinwell
