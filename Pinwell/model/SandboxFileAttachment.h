#pragma once

#include "Pinwell/model/JsonCoding.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <optional>

namespace pinwell {

// One file reference of a file cue.
struct SandboxFileAttachment {
    QUuid id = QUuid::createUuid();
    QString displayName;
    QString originalPath;
    std::optional<QByteArray> bookmarkData; // opaque to the model

    bool operator==(const SandboxFileAttachment& other) const;
};

QJsonObject toJson(const SandboxFileAttachment& attachment, const JsonOptions& options = {});
template <>
Decoded<SandboxFileAttachment> fromJson<SandboxFileAttachment>(const QJsonValue&,
                                                               const JsonOptions&);

} // namespace pinwell
