/*
 * Converts setting values to and from the text and JSON forms in which they are stored. Each
 * enumeration has a table of raw texts that serves both directions, rawValue indexing it and
 * fromRaw searching it. The JSON functions build on these: an encoder turns each element into an
 * object and writes compact text, and the matching decoder checks every element and returns
 * nothing as soon as one is refused.
 */
#include "PreferenceValues.h"
#include "Platform/JsonDocumentText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <array>

namespace pinwell {

namespace {

// The position of the matching text becomes the enumerator, so "external" at index 1 of
// displayModes gives NotchDisplayMode(1). The comparison is exact, including case; unknown text
// gives nothing.
template <typename E, std::size_t N>
std::optional<E> fromRaw(const std::array<const char*, N>& raws, const QString& raw)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (raw == QLatin1String(raws[i]))
            return E(i);
    }
    return std::nullopt;
}

// Each table must follow the order of its enumeration's values, counted from 0, because both
// directions rely on the index. Changing a text makes values already stored under the old one
// unreadable.
constexpr std::array<const char*, 3> displayModes = {"main", "external", "all"};
constexpr std::array<const char*, 4> notchSizes = {"compact", "standard", "spacious", "extraWide"};
constexpr std::array<const char*, 2> idleSizes = {"compact", "standard"};
constexpr std::array<const char*, 3> appearances = {"Always visible", "Auto-hide", "Menu bar only"};
constexpr std::array<const char*, 2> sortOrders = {"newest", "oldest"};

// A missing member reads as undefined, which is not a string, so it is refused like a wrong type;
// an empty string is accepted.
std::optional<QString> textMember(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

} // namespace

// The index is not checked here or in the overloads below, so the value must be one that has an
// entry in its table.
QString rawValue(NotchDisplayMode mode)
{
    return QLatin1String(displayModes[std::size_t(mode)]);
}
QString rawValue(NotchSize size)
{
    return QLatin1String(notchSizes[std::size_t(size)]);
}
QString rawValue(IdleNotchSize size)
{
    return QLatin1String(idleSizes[std::size_t(size)]);
}
QString rawValue(PinwellAppearance appearance)
{
    return QLatin1String(appearances[std::size_t(appearance)]);
}
QString rawValue(DashboardSortOrder order)
{
    return QLatin1String(sortOrders[std::size_t(order)]);
}

std::optional<NotchDisplayMode> notchDisplayModeFromRawValue(const QString& raw)
{
    return fromRaw<NotchDisplayMode>(displayModes, raw);
}
std::optional<NotchSize> notchSizeFromRawValue(const QString& raw)
{
    return fromRaw<NotchSize>(notchSizes, raw);
}
std::optional<IdleNotchSize> idleNotchSizeFromRawValue(const QString& raw)
{
    return fromRaw<IdleNotchSize>(idleSizes, raw);
}
std::optional<PinwellAppearance> pinwellAppearanceFromRawValue(const QString& raw)
{
    return fromRaw<PinwellAppearance>(appearances, raw);
}
std::optional<DashboardSortOrder> dashboardSortOrderFromRawValue(const QString& raw)
{
    return fromRaw<DashboardSortOrder>(sortOrders, raw);
}

QJsonObject toJson(const IgnoredApplication& application)
{
    // The application id is stored under "bundleIdentifier"; ignoredApplicationFromJson looks for
    // the same three names, so both must change together.
    return {{"bundleIdentifier", application.applicationId},
            {"name", application.name},
            {"path", application.path}};
}

std::optional<IgnoredApplication> ignoredApplicationFromJson(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    auto identifier = textMember(object, "bundleIdentifier");
    auto name = textMember(object, "name");
    auto path = textMember(object, "path");
    // A value that is not an object became an empty one above, so the lookups are harmless and the
    // refusal happens here, before the optionals are dereferenced.
    if (!value.isObject() || !identifier || !name || !path)
        return std::nullopt;
    return IgnoredApplication{*identifier, *name, *path};
}

QByteArray encodeIgnoredApplications(const QList<IgnoredApplication>& list)
{
    QJsonArray array;
    for (const IgnoredApplication& application : list)
        array.append(toJson(application));
    return platform::jsonDocumentText(QJsonDocument(array), QJsonDocument::Compact);
}

std::optional<QList<IgnoredApplication>> decodeIgnoredApplications(const QByteArray& data)
{
    // Empty or malformed bytes give a null document, which is not an array and so is refused,
    // whereas "[]" decodes to an empty list.
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isArray())
        return std::nullopt;
    QList<IgnoredApplication> list;
    for (const QJsonValue& value : document.array()) {
        auto application = ignoredApplicationFromJson(value);
        // One bad entry refuses the whole list instead of being skipped, so a caller never
        // receives a partial one.
        if (!application)
            return std::nullopt;
        list.append(*application);
    }
    return list;
}

QJsonObject toJson(const ExternalNotchSizing& sizing)
{
    return {{"idle", rawValue(sizing.idle)}, {"composer", rawValue(sizing.composer)}};
}

std::optional<ExternalNotchSizing> externalNotchSizingFromJson(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    auto idle = textMember(object, "idle");
    auto composer = textMember(object, "composer");
    if (!value.isObject() || !idle || !composer)
        return std::nullopt;
    // The two texts use different tables: "spacious" is index 2 for the composer but is refused
    // for idle, which knows only "compact" and "standard".
    auto idleSize = idleNotchSizeFromRawValue(*idle);
    auto composerSize = notchSizeFromRawValue(*composer);
    if (!idleSize || !composerSize)
        return std::nullopt;
    return ExternalNotchSizing{*idleSize, *composerSize};
}

QByteArray encodeExternalNotchSizing(const ExternalNotchSizingMap& map)
{
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it)
        object.insert(it.key(), toJson(it.value()));
    return platform::jsonDocumentText(QJsonDocument(object), QJsonDocument::Compact);
}

std::optional<ExternalNotchSizingMap> decodeExternalNotchSizing(const QByteArray& data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    // As with the list, empty bytes are refused while "{}" gives an empty map.
    if (!document.isObject())
        return std::nullopt;
    ExternalNotchSizingMap map;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        auto sizing = externalNotchSizingFromJson(it.value());
        if (!sizing)
            return std::nullopt;
        map.insert(it.key(), *sizing);
    }
    return map;
}

} // namespace pinwell
