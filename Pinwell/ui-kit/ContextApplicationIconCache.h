#pragma once

#include "Platform/Clock.h"

#include <QHash>
#include <QIcon>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

namespace pinwell {

// Application icons by application identifier, each answer (an icon, or none) kept for ten
// minutes. At most 256 answers are kept; the oldest makes room for a new one. Main thread only.
class ContextApplicationIconCache {
public:
    using Resolver = std::function<std::optional<QIcon>(const QString& identifier)>;

    static constexpr std::chrono::seconds timeToLive{600};
    static constexpr int capacity = 256;
    static constexpr int maxIdentifierLength = 255;

    ContextApplicationIconCache(Resolver resolve, platform::Clock& clock);

    // The icon of the application, or nothing. No identifier, an empty one, one longer than 255
    // characters, or one with white space or "/" in it gives nothing without asking the
    // resolver.
    std::optional<QIcon> icon(const std::optional<QString>& identifier);

    int entryCount() const { return int(m_entries.size()); }
    bool contains(const QString& identifier) const { return m_entries.contains(identifier); }

    // Whether an identifier is worth asking about at all.
    static bool isAcceptableIdentifier(const QString& identifier);

private:
    struct Entry {
        std::optional<QIcon> image;
        std::chrono::nanoseconds date;
    };

    void evictOldest();

    QHash<QString, Entry> m_entries;
    Resolver m_resolve;
    platform::Clock& m_clock;
};

} // namespace pinwell
