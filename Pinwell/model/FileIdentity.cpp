#include "Pinwell/model/FileIdentity.h"

namespace pinwell {

QJsonObject toJson(const FileIdentity& identity, const JsonOptions& options)
{
    JsonWriter w(options);
    w.put("documentIdentifier", identity.documentIdentifier);
    w.put("persistentObjectIdentifier", identity.persistentObjectIdentifier);
    w.put("volumeUUID", identity.volumeUUID);
    return w.object();
}

template <> Decoded<FileIdentity> fromJson<FileIdentity>(const JsonInput& v, const JsonOptions& o)
{
    JsonReader r(v, o);
    FileIdentity identity;
    r.optional(QStringLiteral("documentIdentifier"), identity.documentIdentifier);
    r.optional(QStringLiteral("persistentObjectIdentifier"), identity.persistentObjectIdentifier);
    r.required(QStringLiteral("volumeUUID"), identity.volumeUUID);
    return r.finish(std::move(identity));
}

} // namespace pinwell
