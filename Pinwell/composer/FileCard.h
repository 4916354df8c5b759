#pragma once

#include "Pinwell/model/ContinuationPayload.h"
#include "Pinwell/ui-kit/GlyphImageTables.h"
#include "Platform/FileBookmarks.h"

#include <QLocale>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>

namespace pinwell {

// What a file card of the composer says about one file: its name, one English kind word, its
// size and, for plain image files, the payload a thumbnail is loaded from.
struct FileCard {
    QUuid id = QUuid::createUuid();
    QString name;
    QString kind;        // "Folder", "PDF", "Image", "Spreadsheet", "Audio", "Video" or "File"
    QString contentType; // the MIME type's name ("inode/directory" for folders)
    std::optional<QUrl> url;
    std::optional<QString> size;
    std::optional<ContinuationPayload> previewPayload;

    // Reads the file at `url`; whatever cannot be read is left out. Touches the file system:
    // call it off the main thread.
    static FileCard read(const QUrl& url, const platform::FileBookmarks& files,
                         const QLocale& locale);
    // The card shown while the real one is being read.
    static FileCard fallback(const QString& name);

    // The kind word for a content type and a file name (the extension decides for a few
    // spreadsheets whose type says nothing).
    static QString kindFor(const QString& contentType, const QString& fileName);
    ComposerGlyph glyph() const;
    bool isImage() const;
};

} // namespace pinwell
