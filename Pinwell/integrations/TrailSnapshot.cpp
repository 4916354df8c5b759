#include "Pinwell/integrations/TrailSnapshot.h"
#include "Platform/JsonDocumentText.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace pinwell {

QJsonObject toJson(const TrailSnapshot& snapshot, const JsonOptions& options)
{
    JsonWriter w(options);
    w.put("version", snapshot.version);
    w.put("updatedAt", snapshot.updatedAt);
    w.put("current", snapshot.current);
    w.putList("places", snapshot.places);
    return w.object();
}

template <>
Decoded<TrailSnapshot> fromJson<TrailSnapshot>(const JsonInput& value, const JsonOptions& o)
{
    JsonReader r(value, o);
    TrailSnapshot snapshot;
    r.required("version", snapshot.version);
    r.required("updatedAt", snapshot.updatedAt);
    r.optional("current", snapshot.current);
    r.requiredList("places", snapshot.places);
    return r.finish(std::move(snapshot));
}

QByteArray TrailSnapshot::encoded() const
{
    return platform::jsonDocumentText(QJsonDocument(toJson(*this)), QJsonDocument::Compact);
}

std::optional<TrailSnapshot> TrailSnapshot::decode(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    Decoded<TrailSnapshot> decoded = fromJson<TrailSnapshot>(document.object(), {});
    if (decoded.isError())
        return std::nullopt;
    return std::move(decoded).value();
}

} // namespace pinwell
