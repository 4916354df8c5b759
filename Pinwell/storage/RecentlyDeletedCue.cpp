#include "RecentlyDeletedCue.h"

namespace pinwell {

bool RecentlyDeletedCue::isLive(const QDateTime& now) const
{
    return deletedAt.addSecs(retentionSeconds) > now;
}

QJsonObject toJson(const RecentlyDeletedCue& entry, const JsonOptions& options)
{
    return {{"cue", toJson(entry.cue, options)}, {"deletedAt", toJson(entry.deletedAt, options)}};
}

template <>
Decoded<RecentlyDeletedCue> fromJson<RecentlyDeletedCue>(const JsonInput& value,
                                                         const JsonOptions& options)
{
    JsonReader reader(value, options);
    RecentlyDeletedCue entry;
    reader.required("cue", entry.cue);
    reader.required("deletedAt", entry.deletedAt);
    return reader.finish(std::move(entry));
}

} // namespace pinwell
