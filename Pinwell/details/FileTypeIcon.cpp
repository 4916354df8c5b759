/*
 * Finds themed icons for file payloads and folders, and renders icons to images. A file's type
 * comes from its name through Qt's MIME database, and lookups beyond the generic icon carry a
 * fallback for themes that lack the name.
 */
#include "Pinwell/details/FileTypeIcon.h"

#include <QMimeDatabase>

namespace pinwell {

namespace {

const QString genericFileIcon = QStringLiteral("text-x-generic");

QIcon themeIcon(const QString& name, const QIcon& fallback)
{
    return name.isEmpty() ? fallback : QIcon::fromTheme(name, fallback);
}

} // namespace

QIcon fileTypeIcon(const ContinuationPayload& payload)
{
    const QIcon generic = QIcon::fromTheme(genericFileIcon);
    const auto* file = payload.as<ContinuationPayload::File>();
    if (!file)
        return generic;
    const QMimeDatabase database;
    const QMimeType type =
        database.mimeTypeForFile(file->displayName, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return generic;
    // Goes from specific to broad: "report.pdf" tries application-pdf, then x-office-document,
    // then the generic icon.
    return themeIcon(type.iconName(), themeIcon(type.genericIconName(), generic));
}

QIcon folderIcon()
{
    return QIcon::fromTheme(QStringLiteral("folder"), QIcon::fromTheme(genericFileIcon));
}

QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(QSize(128, 128)).toImage();
}

} // namespace pinwell
