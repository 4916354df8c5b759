#pragma once

#include "Pinwell/language-engine/LeaveItThereItemKind.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace pinwell {

// The text operations behind leave-it-there sentences: where words end, which part of a phrase
// is a name, what a note says without its "remind me", and the comparison form of application
// and site names. Pure functions over constant tables.
class LeaveItTherePhrases {
public:
    struct Range {
        qsizetype location = 0; // UTF-16
        qsizetype length = 0;
        bool operator==(const Range&) const = default;
    };
    struct ItemPhrase {
        QString name;
        LeaveItThereItemKind kind = LeaveItThereItemKind::folder;
        bool explicitKind = false;
        bool operator==(const ItemPhrase&) const = default;
    };
    struct WebsitePhrase {
        QString text;
        bool explicitWebsite = false;
        bool operator==(const WebsitePhrase&) const = default;
    };

    static QList<qsizetype> wordEnds(const QString& text, qsizetype start);
    static Range nameRange(qsizetype location, qsizetype length, const QString& text);
    static QString cleanNote(const QString& note);
    static int editDistance(const QString& a, const QString& b, int limit);

    static QString trimmedPlace(const QString& place);
    static std::optional<ItemPhrase> itemPhrase(const QString& phrase);
    static std::optional<ItemPhrase> cleanItemName(const QString& name, LeaveItThereItemKind kind,
                                                   bool explicitKind);
    static WebsitePhrase websitePhrase(const QString& phrase);
    static std::optional<QString> websiteDomain(const QString& text);
    static std::optional<QString> knownSiteDomain(const QString& normalizedName);
    static QString normalizedApplicationName(const QString& name);
    static std::optional<QString> coreApplicationName(const QString& name);
};

} // namespace pinwell
