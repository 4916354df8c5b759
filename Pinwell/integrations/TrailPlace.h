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
    std::optional<QString> applicationId;
    std::optional<QString> url;

    bool operator==(const TrailPlace&) const = default;

    // A communication place (chat, mail, calls, calendars): leaving for it counts as "chat".
    bool isChat() const;

    // The place of an observation; nothing when the observation is unavailable, excluded, of the
    // program's own window, or has no application identifier.
    static std::optional<TrailPlace> fromObservation(const ContextObservation& observation);
};

// Whether an application id (in any of the forms Linux gives it, any letter case) is one of a
// communication service.
bool isChatApplication(const QString& applicationId);
// Hosts of communication services in a browser: lower case, without a leading "www.".
const QSet<QString>& chatWebHosts();
// Whether an application never counts as a place and never ends the current one.
bool isUntrackedApplication(const QString& applicationId);

} // namespace pinwell
