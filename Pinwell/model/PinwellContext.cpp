#include "Pinwell/model/PinwellContext.h"

#include "Pinwell/model/JsonText.h"

#include "Pinwell/model/FileManagerPlaces.h"
#include "Pinwell/model/UnicodeText.h"

namespace pinwell {
namespace {

QString titleStart(const std::optional<QString>& applicationName, const QString& fallback)
{
    return applicationName ? *applicationName : fallback;
}

std::optional<QString> documentTitle(const PinwellContext& place)
{
    if (!place.documentContext || !DocumentContext::identityKey(place.documentContext->identity))
        return std::nullopt;
    return titleStart(place.applicationName, QStringLiteral("App")) + QStringLiteral(" \u00B7 ") +
           place.documentContext->displayName;
}

std::optional<QString> fileManagerFolderTitle(const PinwellContext& place)
{
    if (!isFileManagerFolder(place))
        return std::nullopt;
    std::optional<FileManagerFolderContext> folder = FileManagerFolderContext::validated(
        place.fileManagerFolder->normalizedURL, place.fileManagerFolder->displayName);
    if (!folder)
        return std::nullopt;
    const QString separator = QStringLiteral(" \u203A ");
    QString title = titleStart(place.applicationName, QStringLiteral("File Manager")) + separator +
                    folder->displayName;
    if (std::optional<FileManagerSelectedItemContext> item = validFileManagerSelection(place))
        title += separator + item->displayName;
    return title;
}

QString plainTitle(const PinwellContext& place)
{
    QStringList parts;
    for (const std::optional<QString>& part : {place.applicationName, place.windowTitle})
        if (std::optional<QString> t = text::trimmedNonEmpty(part))
            parts.append(*t);
    return parts.join(QStringLiteral(" \u2014 "));
}

} // namespace

bool PinwellContext::operator==(const PinwellContext& o) const
{
    using text::sameText;
    return sameText(applicationId, o.applicationId) &&
           sameText(applicationName, o.applicationName) && sameText(windowTitle, o.windowTitle) &&
           sameText(urlString, o.urlString) && sameText(documentPath, o.documentPath) &&
           sameText(displayIdentifier, o.displayIdentifier) && createdAt == o.createdAt &&
           lastSeenAt == o.lastSeenAt && fileManagerFolder == o.fileManagerFolder &&
           fileManagerSelectedItem == o.fileManagerSelectedItem &&
           fileManagerSelectionState == o.fileManagerSelectionState &&
           documentContext == o.documentContext && framerProject == o.framerProject;
}

QString PinwellContext::placeTitle() const
{
    if (std::optional<FramerProjectContext> project = validFramerProject(*this))
        return QStringLiteral("Framer \u00B7 ") + project->displayName;
    if (std::optional<QString> title = documentTitle(*this))
        return *title;
    if (std::optional<QString> title = fileManagerFolderTitle(*this))
        return *title;
    if (isFileManagerApplication(applicationId))
        return titleStart(applicationName, QStringLiteral("File Manager"));
    return plainTitle(*this);
}

namespace {

// The stored fields, for either writer.
template <typename Writer> void writeFields(const PinwellContext& place, Writer& w)
{
    w.put("applicationBundleIdentifier", place.applicationId);
    w.put("applicationName", place.applicationName);
    w.put("windowTitle", place.windowTitle);
    w.put("urlString", place.urlString);
    w.put("documentPath", place.documentPath);
    w.put("displayIdentifier", place.displayIdentifier);
    w.put("createdAt", place.createdAt);
    w.put("lastSeenAt", place.lastSeenAt);
    w.put("finderFolder", place.fileManagerFolder);
    w.put("finderSelectedItem", place.fileManagerSelectedItem);
    w.put("finderSelectionState", place.fileManagerSelectionState);
    w.put("documentContext", place.documentContext);
    w.put("framerProject", place.framerProject);
}

} // namespace

QJsonObject toJson(const PinwellContext& place, const JsonOptions& options)
{
    JsonWriter w(options);
    writeFields(place, w);
    return w.object();
}

void writeJson(const PinwellContext& place, JsonTextWriter& w)
{
    writeFields(place, w);
}

template <>
Decoded<PinwellContext> fromJson<PinwellContext>(const JsonInput& v, const JsonOptions& o)
{
    JsonReader r(v, o);
    PinwellContext place;
    r.optional(QStringLiteral("applicationBundleIdentifier"), place.applicationId);
    r.optional(QStringLiteral("applicationName"), place.applicationName);
    r.optional(QStringLiteral("windowTitle"), place.windowTitle);
    r.optional(QStringLiteral("urlString"), place.urlString);
    r.optional(QStringLiteral("documentPath"), place.documentPath);
    r.optional(QStringLiteral("displayIdentifier"), place.displayIdentifier);
    r.required(QStringLiteral("createdAt"), place.createdAt);
    r.optional(QStringLiteral("lastSeenAt"), place.lastSeenAt);
    r.optional(QStringLiteral("finderFolder"), place.fileManagerFolder);
    r.optional(QStringLiteral("finderSelectedItem"), place.fileManagerSelectedItem);
    r.optional(QStringLiteral("finderSelectionState"), place.fileManagerSelectionState);
    r.optional(QStringLiteral("documentContext"), place.documentContext);
    r.optional(QStringLiteral("framerProject"), place.framerProject);
    return r.finish(std::move(place));
}

} // namespace pinwell
