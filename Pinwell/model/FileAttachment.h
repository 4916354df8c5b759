#pragma once

#include "Pinwell/model/JsonCoding.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <optional>

namespace pinwell {

// One file reference of a file cue.
struct FileAttachment {
    QUuid id = QUuid::createUuid();
    QString displayName;
    QString originalPath;
    std::optional<QByteArray> bookmarkData; // opaque to the model

    bool operator==(const FileAttachment& other) const;
};

QJsonObject toJson(const FileAttachment& attachment, const JsonOptions& options = {});
void writeJson(const FileAttachment&, JsonTextWriter&);
template <> Decoded<FileAttachment> fromJson<FileAttachment>(const JsonInput&, const JsonOptions&);

} // namespace pinwell
