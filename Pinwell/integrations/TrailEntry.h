#pragma once

#include "Pinwell/model/JsonCoding.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace pinwell {

// One place in the place trail, and one element of the trail file's "places".
struct TrailEntry {
    QString key;
    QString kind;
    QString name;
    std::optional<QString> appName;
    std::optional<QString> applicationId;
    std::optional<QString> url;
    double engaged = 0; // seconds of active work there
    QDateTime lastActive;
    std::optional<QDateTime> leftAt;
    std::optional<QString> leftReason; // "switched", "chat", "locked" or "idle"
    std::optional<QString> leftTo;     // the name of the place the user went to
    bool closed = false;               // its application quit since the user was last there
    double score = 0;

    bool operator==(const TrailEntry&) const = default;
};

QJsonObject toJson(const TrailEntry& entry, const JsonOptions& options = {});
template <> Decoded<TrailEntry> fromJson<TrailEntry>(const JsonInput&, const JsonOptions&);

} // namespace pinwell
