/*
 * Writes a file identity to JSON and reads it back without judging it. Both identifiers, neither
 * or a zero can pass through here; DocumentContext::identityKey is where such identities yield no
 * key.
 */
#include "Pinwell/model/FileIdentity.h"

#include "Pinwell/model/JsonText.h"

namespace pinwell {

namespace {

// The stored fields, for either writer.
template <typename Writer> void writeFields(const FileIdentity& identity, Writer& w)
{
    // A new field goes here once for both writers, and under the same name in fromJson.
    w.put("documentIdentifier", identity.documentIdentifier);
    w.put("persistentObjectIdentifier", identity.persistentObjectIdentifier);
    w.put("volumeUUID", identity.volumeUUID);
}

} // namespace

QJsonObject toJson(const FileIdentity& identity, const JsonOptions& options)
{
    JsonWriter w(options);
    writeFields(identity, w);
    return w.object();
}

void writeJson(const FileIdentity& identity, JsonTextWriter& w)
{
    writeFields(identity, w);
}

template <> Decoded<FileIdentity> fromJson<FileIdentity>(const JsonInput& v, const JsonOptions& o)
{
    JsonReader r(v, o);
    FileIdentity identity;
    r.optional(QStringLiteral("documentIdentifier"), identity.documentIdentifier);
    r.optional(QStringLiteral("persistentObjectIdentifier"), identity.persistentObjectIdentifier);
    // Required, but not parsed as a UUID here.
    r.required(QStringLiteral("volumeUUID"), identity.volumeUUID);
    return r.finish(std::move(identity));
}

} // namespace pinwell
