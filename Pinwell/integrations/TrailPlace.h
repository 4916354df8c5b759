#pragma once

#include <QSet>
#include <QString>
#include <optional>

namespace pinwell {

struct ContextObservation;

// A place the user is in now, as the place trail keys and names it.
struct TrailPlace {
    QString key;  // "project:", "document:", "folder:", "page:" or "app:" and the identity
    QString kind; // "project", "document", "folder", "page" or "app"
    QString name;
    std::optional<QString> appName;
    std::optional<QString> bundleId;
    std::optional<QString> url;

    bool operator==(const TrailPlace&) const = default;

    // A communication place (chat, mail, calls, calendars): leaving for it counts as "chat".
    bool isChat() const;

    // The place of an observation; nothing when the observation is unavailable, excluded, of the
    // program's own window, or has no application identifier.
    static std::optional<TrailPlace> fromObservation(const ContextObservation& observation);
};

// Applications of communication services, matched exactly.
const QSet<QString>& chatApplicationIdentifiers();
// Hosts of communication services in a browser: lower case, without a leading "www.".
const QSet<QString>& chatWebHosts();
// Applications that never count as a place and never end the current one.
const QSet<QString>& untrackedApplicationIdentifiers();

} // namespace pinwell
