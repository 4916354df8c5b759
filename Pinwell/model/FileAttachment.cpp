/*
 * Compares file references and converts them to and from JSON. One field list serves both writers,
 * so they store the same fields in the same order; the decoder repeats the names and must be kept
 * in step. Only the bookmark may be absent.
 */
#include "Pinwell/model/FileAttachment.h"

#include "Pinwell/model/JsonText.h"

#include "Pinwell/model/UnicodeText.h"

namespace pinwell {

bool FileAttachment::operator==(const FileAttachment& other) const
{
    // The id counts too: two references to one path, each created with its own random id, are
    // unequal.
    return id == other.id && text::sameText(displayName, other.displayName) &&
           text::sameText(originalPath, other.originalPath) && bookmarkData == other.bookmarkData;
}

namespace {

// The stored fields, for either writer.
template <typename Writer> void writeFields(const FileAttachment& attachment, Writer& w)
{
    w.put("id", attachment.id);
    w.put("displayName", attachment.displayName);
    w.put("originalPath", attachment.originalPath);
    w.put("bookmarkData", attachment.bookmarkData);
}

} // namespace

QJsonObject toJson(const FileAttachment& attachment, const JsonOptions& options)
{
    JsonWriter w(options);
    writeFields(attachment, w);
    return w.object();
}

void writeJson(const FileAttachment& attachment, JsonTextWriter& w)
{
    writeFields(attachment, w);
}

template <>
Decoded<FileAttachment> fromJson<FileAttachment>(const JsonInput& v, const JsonOptions& o)
{
    JsonReader r(v, o);
    // Without the explicit null id, the member's default would generate a random UUID only for it
    // to be overwritten.
    FileAttachment attachment{.id = QUuid()}; // the stored identity replaces it
    r.required(QStringLiteral("id"), attachment.id);
    r.required(QStringLiteral("displayName"), attachment.displayName);
    r.required(QStringLiteral("originalPath"), attachment.originalPath);
    r.optional(QStringLiteral("bookmarkData"), attachment.bookmarkData);
    return r.finish(std::move(attachment));
}

} // namespace pinwell
