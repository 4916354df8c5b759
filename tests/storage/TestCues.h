/*
 * Builds ready-made cues and the places they belong to, so that a test names only the values it
 * cares about. The note, link and file builders all go through cueWith, which fills in the common
 * fields. Dates are fixed, but IDs are not.
 */
#pragma once

#include "Pinwell/model/Continuation.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUuid>

// Small cues for the storage tests.
namespace pinwell::test {

inline QDateTime utc(int year, int month, int day, int hour = 9, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

inline PinwellContext pagePlace(const QString& url = "https://example.com/docs")
{
    PinwellContext place;
    place.applicationId = "org.mozilla.firefox";
    place.applicationName = "Firefox";
    place.windowTitle = "Docs";
    place.urlString = url;
    place.createdAt = utc(2025, 3, 1);
    return place;
}

inline PinwellContext appPlace(const QString& applicationId = "org.gnome.TextEditor")
{
    PinwellContext place;
    place.applicationId = applicationId;
    place.applicationName = "Text Editor";
    place.createdAt = utc(2025, 3, 1);
    return place;
}

// Each call draws a new random ID, so two cues built from the same arguments still differ. The
// cue's time is 9:30, half an hour after the 9:00 that the place builders use. Passing nullopt as
// the scope leaves the cue without one.
inline Continuation cueWith(ContinuationPayload payload, PinwellContext place = pagePlace(),
                            std::optional<PinWellScope> scope = PinWellScope::page)
{
    Continuation cue;
    cue.id = QUuid::createUuid();
    cue.context = std::move(place);
    cue.wakeScope = scope;
    cue.payload = std::move(payload);
    cue.createdAt = utc(2025, 3, 1, 9, 30);
    return cue;
}

inline Continuation note(const QString& text, PinwellContext place = pagePlace(),
                         std::optional<PinWellScope> scope = PinWellScope::page)
{
    return cueWith(ContinuationPayload::note(text), std::move(place), scope);
}

inline Continuation link(const QString& url, std::optional<QString> message = std::nullopt)
{
    Continuation cue = cueWith(ContinuationPayload::link(url));
    cue.linkMessage = std::move(message);
    return cue;
}

// The display name is what follows the last slash: "/a/b.txt" gives "b.txt". The bookmark is a
// fixed text, not one made from the file.
inline Continuation fileCue(const QString& path, QList<QString> morePaths = {})
{
    Continuation cue =
        cueWith(ContinuationPayload::file(path.section('/', -1), path, QByteArray("bookmark")),
                appPlace(), PinWellScope::application);
    // The field is assigned only when there are more paths; otherwise it keeps its default.
    if (!morePaths.isEmpty()) {
        QList<FileAttachment> extra;
        for (const QString& more : morePaths) {
            FileAttachment a;
            a.displayName = more.section('/', -1);
            a.originalPath = more;
            a.bookmarkData = QByteArray("bookmark");
            extra.append(a);
        }
        cue.additionalFileAttachments = extra;
    }
    return cue;
}

} // namespace pinwell::test
