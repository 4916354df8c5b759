#include "Pinwell/integrations/TrailEntry.h"

namespace pinwell {

QJsonObject toJson(const TrailEntry& entry, const JsonOptions& options)
{
    JsonWriter w(options);
    w.put("key", entry.key);
    w.put("kind", entry.kind);
    w.put("name", entry.name);
    w.put("appName", entry.appName);
    w.put("bundleId", entry.applicationId);
    w.put("url", entry.url);
    w.put("engaged", entry.engaged);
    w.put("lastActive", entry.lastActive);
    w.put("leftAt", entry.leftAt);
    w.put("leftReason", entry.leftReason);
    w.put("leftTo", entry.leftTo);
    w.put("closed", entry.closed);
    w.put("score", entry.score);
    return w.object();
}

template <> Decoded<TrailEntry> fromJson<TrailEntry>(const JsonInput& value, const JsonOptions& o)
{
    JsonReader r(value, o);
    TrailEntry entry;
    r.required("key", entry.key);
    r.required("kind", entry.kind);
    r.required("name", entry.name);
    r.optional("appName", entry.appName);
    r.optional("bundleId", entry.applicationId);
    r.optional("url", entry.url);
    r.required("engaged", entry.engaged);
    r.required("lastActive", entry.lastActive);
    r.optional("leftAt", entry.leftAt);
    r.optional("leftReason", entry.leftReason);
    r.optional("leftTo", entry.leftTo);
    r.required("closed", entry.closed);
    r.required("score", entry.score);
    return r.finish(std::move(entry));
}

} // namespace pinwell
