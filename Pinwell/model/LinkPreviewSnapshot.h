#pragma once

#include "Pinwell/model/JsonCoding.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

namespace pinwell {

// What a link-preview fetch returned for one address.
struct LinkPreviewContent {
    std::optional<QString> title;
    std::optional<QString> resolvedURL;
    std::optional<QByteArray> favicon;
    std::optional<QByteArray> image;
    std::optional<QString> siteName;
    std::optional<QString> pageDescription;
};

// The stored preview of a link cue.
struct LinkPreviewSnapshot {
    static constexpr int currentVersion = 1;

    int version = currentVersion;
    QUuid cueID;
    QString originalURL;
    QDateTime capturedAt;
    std::optional<QString> title;
    QString host;
    std::optional<QString> resolvedURL;
    std::optional<QByteArray> favicon;
    std::optional<QByteArray> image;
    std::optional<QString> siteName;
    std::optional<QString> pageDescription;

    // Within every size limit (texts in characters, addresses in UTF-8 bytes, images in bytes)
    // and of the current version. A snapshot read from disk is used only when this holds.
    bool isValid() const;

    bool operator==(const LinkPreviewSnapshot& other) const;
};

QJsonObject toJson(const LinkPreviewSnapshot& snapshot, const JsonOptions& options = {});
template <>
Decoded<LinkPreviewSnapshot> fromJson<LinkPreviewSnapshot>(const JsonInput&, const JsonOptions&);

} // namespace pinwell
