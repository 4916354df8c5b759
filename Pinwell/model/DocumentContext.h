#pragma once

#include "Pinwell/model/FileIdentity.h"
#include "Pinwell/model/JsonCoding.h"

#include <QString>
#include <optional>

namespace pinwell {

// The document open in the front window: its file identity and its name for display.
struct DocumentContext {
    FileIdentity identity;
    QString displayName;

    bool operator==(const DocumentContext& other) const;

    // The key that names a document by its identity: the volume UUID in upper case, then
    // "::document::" and the document identifier, or "::object::" and the persistent identifier.
    // Nothing when the volume text is no UUID, when both identifiers are set, or when the one
    // that is set is zero.
    static std::optional<QString> identityKey(const FileIdentity& identity);
};

QJsonObject toJson(const DocumentContext& document, const JsonOptions& options = {});
void writeJson(const DocumentContext&, JsonTextWriter&);
template <>
Decoded<DocumentContext> fromJson<DocumentContext>(const JsonInput&, const JsonOptions&);

} // namespace pinwell
