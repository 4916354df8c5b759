#pragma once

#include "Pinwell/model/JsonCoding.h"

#include <QString>
#include <optional>

namespace pinwell {

// The identity of a file that survives moves and renames: a document identifier or, where the
// volume has none, a persistent object identifier, plus the volume's UUID. Identities made by the
// file-access services carry exactly one identifier, always above zero; a decoded identity is
// taken as stored.
struct FileIdentity {
    std::optional<quint64> documentIdentifier;
    std::optional<quint64> persistentObjectIdentifier;
    QString volumeUUID; // canonical upper-case UUID text when made by the services

    bool operator==(const FileIdentity&) const = default;
};

QJsonObject toJson(const FileIdentity& identity, const JsonOptions& options = {});
void writeJson(const FileIdentity&, JsonTextWriter&);
template <> Decoded<FileIdentity> fromJson<FileIdentity>(const JsonInput&, const JsonOptions&);

} // namespace pinwell
