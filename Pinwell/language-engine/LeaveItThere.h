#pragma once

#include "Pinwell/language-engine/LeaveItThereApp.h"
#include "Pinwell/language-engine/LeaveItThereItemLookup.h"
#include "Pinwell/language-engine/LeaveItTherePhrases.h"
#include "Pinwell/language-engine/LeaveItThereResult.h"
#include "Pinwell/language-engine/LeaveItThereTarget.h"

#include <QList>
#include <QStringList>
#include <optional>
#include <variant>

namespace pinwell {

// Recognises sentences that leave a cue at another place ("when I open Figma, check the
// comments") in English, Spanish, French, German, Arabic, Indonesian, Japanese and Chinese, and
// turns the place phrase into a destination. Pure functions over constant tables and patterns;
// safe from any thread. The item finder is called synchronously.
class LeaveItThere {
public:
    using NameRange = LeaveItTherePhrases::Range;

    struct Parsed {
        enum class Kind { found, unknown, none };
        struct Found {
            LeaveItThereTarget target;
            NameRange name; // the place name in the typed text, UTF-16
            QString note;   // cleaned; may be empty
            bool operator==(const Found&) const = default;
        };
        struct Unknown {
            QStringList phrases; // place phrases to test for near misses
            QStringList tried;   // every place phrase that was tried
            bool operator==(const Unknown&) const = default;
        };
        struct None {
            bool operator==(const None&) const = default;
        };

        std::variant<Found, Unknown, None> value = None{};
        Kind kind() const { return Kind(value.index()); }
        bool operator==(const Parsed&) const = default;
    };

    static Parsed parse(const QString& text, const QList<LeaveItThereApp>& applications,
                        const LeaveItThereItemFinder& finder = {});
    static LeaveItThereResult resolve(const QString& text,
                                      const QList<LeaveItThereApp>& applications,
                                      const LeaveItThereItemFinder& finder = {});
    // Whether an unresolved place phrase is one or two edits away from a known name.
    static bool isNearMissPlace(const QString& text, const QList<LeaveItThereApp>& applications);
    // The composer's quick test: whether any of the twelve sentence patterns matches at all.
    static bool matchesSentencePattern(const QString& text);

    static std::optional<LeaveItThereTarget>
    resolvePlace(const QString& place, const QList<LeaveItThereApp>& applications,
                 const LeaveItThereItemFinder& finder = {});
    static std::optional<LeaveItThereTarget> websiteTarget(const QString& text);
    static std::optional<LeaveItThereTarget>
    exactApplicationMatch(const QString& phrase, const QList<LeaveItThereApp>& applications);
    static std::optional<LeaveItThereTarget>
    looseApplicationMatch(const QString& phrase, const QList<LeaveItThereApp>& applications);

    // The text operations, shared with the named-item lookup.
    static QString normalizedApplicationName(const QString& name)
    {
        return LeaveItTherePhrases::normalizedApplicationName(name);
    }
    static std::optional<QString> coreApplicationName(const QString& name)
    {
        return LeaveItTherePhrases::coreApplicationName(name);
    }
    static std::optional<LeaveItTherePhrases::ItemPhrase> itemPhrase(const QString& phrase)
    {
        return LeaveItTherePhrases::itemPhrase(phrase);
    }
    static LeaveItTherePhrases::WebsitePhrase websitePhrase(const QString& phrase)
    {
        return LeaveItTherePhrases::websitePhrase(phrase);
    }
    static std::optional<QString> knownSiteDomain(const QString& normalizedName)
    {
        return LeaveItTherePhrases::knownSiteDomain(normalizedName);
    }
    static QString cleanNote(const QString& note) { return LeaveItTherePhrases::cleanNote(note); }
    static int editDistance(const QString& a, const QString& b, int limit)
    {
        return LeaveItTherePhrases::editDistance(a, b, limit);
    }
};

} // namespace pinwell
