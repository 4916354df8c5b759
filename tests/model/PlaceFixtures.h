#pragma once

#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/PinwellContext.h"

#include <QDateTime>
#include <QJsonDocument>

// Small builders shared by the model tests.
namespace pinwell::test {

inline QDateTime at(const char* isoUtc)
{
    return QDateTime::fromString(QString::fromLatin1(isoUtc), Qt::ISODate).toUTC();
}

inline const QString volume = QStringLiteral("6F1C3E0A-2B4D-4C8E-9A10-1234567890AB");

inline FileIdentity documentIdentity(quint64 id, const QString& volumeUUID = volume)
{
    return FileIdentity{id, std::nullopt, volumeUUID};
}

inline PinwellContext app(const QString& applicationId, const QString& name = {},
                          const QString& title = {})
{
    PinwellContext place;
    place.applicationId = applicationId;
    if (!name.isNull())
        place.applicationName = name;
    if (!title.isNull())
        place.windowTitle = title;
    place.createdAt = at("2026-01-05T09:00:00Z");
    return place;
}

inline PinwellContext browserPage(const QString& url,
                                  const QString& applicationId = "com.apple.Safari")
{
    PinwellContext place = app(applicationId, "Safari", "Page");
    place.urlString = url;
    return place;
}

inline PinwellContext fileManagerFolder(const QString& folderUrl, const QString& name = "Docs")
{
    PinwellContext place = app("org.freedesktop.FileManager1", "Finder", name);
    place.fileManagerFolder = FileManagerFolderContext{folderUrl, name};
    return place;
}

inline PinwellContext fileManagerSelection(
    const QString& folderUrl, const QString& itemUrl, FileIdentity identity = documentIdentity(42),
    FileManagerSelectedItemContext::Kind kind = FileManagerSelectedItemContext::Kind::file)
{
    PinwellContext place = fileManagerFolder(folderUrl);
    place.fileManagerSelectionState = FileManagerSelectionState::single;
    place.fileManagerSelectedItem =
        FileManagerSelectedItemContext{itemUrl, "a.txt", kind, identity};
    return place;
}

inline PinwellContext framerPlace(const QString& projectUrl, const QString& name = "Landing")
{
    PinwellContext place = app("com.framer.electron", "Framer", name + " \u2013 Framer");
    place.framerProject = FramerProjectContext{projectUrl, name};
    return place;
}

inline PinwellContext documentPlace(const QString& applicationId, FileIdentity identity,
                                    const QString& name = "Report.pdf")
{
    PinwellContext place = app(applicationId, "Preview", name);
    place.documentContext = DocumentContext{identity, name};
    return place;
}

// A note left at the place, waking as widely as the scope says.
inline Continuation cueAt(const PinwellContext& place, std::optional<PinWellScope> scope)
{
    Continuation cue;
    cue.context = place;
    cue.wakeScope = scope;
    cue.payload = ContinuationPayload::note("n");
    cue.createdAt = place.createdAt;
    return cue;
}

inline QJsonValue parseJson(const char* text)
{
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text));
    return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

inline QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace pinwell::test
