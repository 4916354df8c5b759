/*
 * Compares, keys and stores a document's identity and display name. Equality looks at both, but
 * the key is built from the identity alone, so a new name leaves it unchanged. Both JSON writers
 * share one field list, and the decoder reads the same names back.
 */
#include "Pinwell/model/DocumentContext.h"

#include "Pinwell/model/JsonText.h"

#include "Pinwell/model/UnicodeText.h"

namespace pinwell {

bool DocumentContext::operator==(const DocumentContext& other) const
{
    return identity == other.identity && text::sameText(displayName, other.displayName);
}

std::optional<QString> DocumentContext::identityKey(const FileIdentity& identity)
{
    std::optional<QUuid> volume = parseUuid(identity.volumeUUID);
    if (!volume)
        return std::nullopt;
    // Writing the parsed UUID out again gives one spelling, so volume texts that differ only in
    // letter case share a key.
    const QString u = uuidText(*volume);
    // A document identifier of zero fails here and, being set, fails the next test too, so it
    // yields nothing even beside a usable object identifier. A value of 7 alone ends the key in
    // "::document::7".
    if (identity.documentIdentifier && *identity.documentIdentifier != 0) {
        if (identity.persistentObjectIdentifier)
            return std::nullopt;
        return u + QStringLiteral("::document::") + QString::number(*identity.documentIdentifier);
    }
    if (!identity.documentIdentifier && identity.persistentObjectIdentifier &&
        *identity.persistentObjectIdentifier != 0)
        return u + QStringLiteral("::object::") +
               QString::number(*identity.persistentObjectIdentifier);
    return std::nullopt;
}

namespace {

// The stored fields, for either writer.
template <typename Writer> void writeFields(const DocumentContext& document, Writer& w)
{
    w.put("identity", document.identity);
    w.put("displayName", document.displayName);
}

} // namespace

QJsonObject toJson(const DocumentContext& document, const JsonOptions& options)
{
    JsonWriter w(options);
    writeFields(document, w);
    return w.object();
}

void writeJson(const DocumentContext& document, JsonTextWriter& w)
{
    writeFields(document, w);
}

template <>
Decoded<DocumentContext> fromJson<DocumentContext>(const JsonInput& v, const JsonOptions& o)
{
    JsonReader r(v, o);
    DocumentContext document;
    // The identity is not checked here, so a decoded document may still have no key.
    r.required(QStringLiteral("identity"), document.identity);
    r.required(QStringLiteral("displayName"), document.displayName);
    return r.finish(std::move(document));
}

} // namespace pinwell
