#pragma once

#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/JsonCoding.h"

#include <QDateTime>

namespace pinwell {

// A deleted cue kept for 30 days so that it can be put back.
struct RecentlyDeletedCue {
    Continuation cue;
    QDateTime deletedAt;

    static constexpr qint64 retentionSeconds = 30 * 24 * 60 * 60;

    QUuid id() const { return cue.id; }
    // Live while the deletion is less than 30 days before `now`.
    bool isLive(const QDateTime& now) const;
    bool operator==(const RecentlyDeletedCue&) const = default;
};

QJsonObject toJson(const RecentlyDeletedCue& entry, const JsonOptions& options = {});
template <>
Decoded<RecentlyDeletedCue> fromJson<RecentlyDeletedCue>(const JsonInput&, const JsonOptions&);

} // namespace pinwell
