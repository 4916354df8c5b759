/*
 * Turns a file's URL into the facts a composer card shows. FileCard::read opens access to the
 * path, settles the MIME type, then derives the kind word, the size and, for plain image files, a
 * bookmarked payload. The kind word comes from kindFor and in turn picks the glyph, so the words
 * here must stay the same as those glyph compares with. They are untranslated keys.
 */
#include "Pinwell/composer/FileCard.h"

#include "Pinwell/services/FileBookmarkService.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace pinwell {
namespace {

bool conforms(const QMimeType& type, const char* name)
{
    // A type also inherits itself, so an exact match and a derived type both pass.
    return type.isValid() && type.inherits(QString::fromLatin1(name));
}

bool conformsToPrefix(const QMimeType& type, const QString& prefix)
{
    if (!type.isValid())
        return false;
    if (type.name().startsWith(prefix))
        return true;
    // The type's own name may lie outside the prefix while one of its parents is inside it.
    const QStringList ancestors = type.allAncestors();
    return std::any_of(ancestors.begin(), ancestors.end(),
                       [&](const QString& name) { return name.startsWith(prefix); });
}

bool isSpreadsheet(const QMimeType& type)
{
    static const char* const names[] = {
        "application/vnd.oasis.opendocument.spreadsheet",
        "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
        "application/vnd.ms-excel",
        "text/csv",
        "application/x-iwork-numbers-sffnumbers",
        "application/vnd.apple.numbers",
    };
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char* name) { return conforms(type, name); });
}

} // namespace

// The first match wins, so the order matters: a type known as PDF or image is settled before the
// extension is looked at, while "budget.CSV" with an unknown type still becomes a Spreadsheet
// because the suffix is lowered first.
QString FileCard::kindFor(const QString& contentType, const QString& fileName)
{
    const QMimeType type = QMimeDatabase().mimeTypeForName(contentType);
    if (contentType == QLatin1String("inode/directory"))
        return QStringLiteral("Folder");
    if (conforms(type, "application/pdf"))
        return QStringLiteral("PDF");
    if (conformsToPrefix(type, QStringLiteral("image/")))
        return QStringLiteral("Image");
    if (isSpreadsheet(type))
        return QStringLiteral("Spreadsheet");
    static const QStringList sheets{"xlsx", "xls", "csv", "numbers"};
    if (sheets.contains(QFileInfo(fileName).suffix().toLower()))
        return QStringLiteral("Spreadsheet");
    if (conformsToPrefix(type, QStringLiteral("audio/")))
        return QStringLiteral("Audio");
    if (conformsToPrefix(type, QStringLiteral("video/")))
        return QStringLiteral("Video");
    return QStringLiteral("File");
}

FileCard FileCard::fallback(const QString& name)
{
    FileCard card;
    card.name = name;
    card.kind = QStringLiteral("File");
    card.contentType = QStringLiteral("application/octet-stream");
    return card;
}

FileCard FileCard::read(const QUrl& url, const platform::FileBookmarks& files,
                        const QLocale& locale)
{
    const QString path = url.toLocalFile();
    // Access spans all the reading below, the bookmark included, and is given back only if it was
    // granted.
    const bool accessing = files.startAccessing(path);
    const QFileInfo info(path);
    // QFileInfo::exists follows links, so a link whose target is gone needs the second test to
    // count as present.
    const bool exists = info.exists() || info.isSymLink();

    FileCard card;
    card.name = QFileInfo(url.path()).fileName();
    card.url = url;
    const QMimeDatabase mimes;
    if (exists && info.isDir() && !info.isSymLink()) {
        card.contentType = QStringLiteral("inode/directory");
        card.kind = QStringLiteral("Folder");
    } else {
        // The content decides for a readable file; the extension alone otherwise.
        QMimeType type = exists ? mimes.mimeTypeForFile(info, QMimeDatabase::MatchDefault)
                                : mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
        // The default type, application/octet-stream, means the content told nothing, so the name
        // gets a second chance.
        if (!type.isValid() || type.isDefault())
            type = mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
        card.contentType =
            type.isValid() ? type.name() : QStringLiteral("application/octet-stream");
        card.kind = kindFor(card.contentType, card.name);
        // SI units with one decimal: 1500000 bytes read as 1.5 MB in an English locale.
        if (exists && info.isFile())
            card.size = locale.formattedDataSize(info.size(), 1, QLocale::DataSizeSIFormat);
        if (exists && info.isFile() && !info.isSymLink() && card.isImage()) {
            auto bookmark = FileBookmarkService::makeBookmark(url, files);
            // A bookmark that cannot be made costs only the preview; the rest of the card stands.
            if (bookmark)
                card.previewPayload =
                    ContinuationPayload::file(card.name, path, std::move(bookmark).value());
        }
    }
    if (accessing)
        files.stopAccessing(path);
    return card;
}

bool FileCard::isImage() const
{
    return conformsToPrefix(QMimeDatabase().mimeTypeForName(contentType), QStringLiteral("image/"));
}

ComposerGlyph FileCard::glyph() const
{
    if (kind == QLatin1String("Folder"))
        return ComposerGlyph::folder;
    if (kind == QLatin1String("Spreadsheet"))
        return ComposerGlyph::spreadsheet;
    if (kind == QLatin1String("Image"))
        return ComposerGlyph::image;
    return ComposerGlyph::document;
}

} // namespace pinwell
