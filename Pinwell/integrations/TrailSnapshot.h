#pragma once

#include "Pinwell/integrations/TrailEntry.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <optional>

namespace pinwell {

// The content of the trail file "trail-v1.json".
struct TrailSnapshot {
    int version = 1;
    QDateTime updatedAt;
    std::optional<QString> current;
    QList<TrailEntry> places; // the ranked entries first, then every other entry

    bool operator==(const TrailSnapshot&) const = default;

    // Compact UTF-8 JSON, dates in ISO 8601 with whole seconds.
    QByteArray encoded() const;
    // Nothing when the bytes are no JSON or a required field is missing or of the wrong type.
    static std::optional<TrailSnapshot> decode(const QByteArray& bytes);
};

QJsonObject toJson(const TrailSnapshot& snapshot, const JsonOptions& options = {});
template <> Decoded<TrailSnapshot> fromJson<TrailSnapshot>(const JsonInput&, const JsonOptions&);

} // namespace pinwell
