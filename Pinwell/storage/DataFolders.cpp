#include "DataFolders.h"

#include "Pinwell/storage/StorageFiles.h"
#include "Platform/AppFolders.h"
#include "Platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace pinwell {

QString resolvedPath(const QString& path)
{
    QString existing = storage::standardizedPath(path);
    QStringList rest;
    while (existing != "/" && !QFileInfo::exists(existing)) {
        rest.prepend(QFileInfo(existing).fileName());
        existing = QFileInfo(existing).path();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    QString resolved = canonical.isEmpty() ? existing : canonical;
    for (const QString& piece : rest)
        resolved = QDir::cleanPath(resolved + u'/' + piece);
    return resolved;
}

DataFolders DataFolders::resolve()
{
    return resolve(platform::folders::dataHome() + "/Pinwell",
                   platform::folders::configHome() + "/Pinwell");
}

DataFolders DataFolders::resolve(const QString& applicationSupport, const QString& configuration)
{
    return DataFolders{resolvedPath(applicationSupport), resolvedPath(configuration)};
}

QString DataFolders::continuationsFile() const
{
    return applicationSupport + "/continuations-v1.json";
}

QString DataFolders::fileShelfFile() const
{
    return applicationSupport + "/file-shelf.json";
}

QString DataFolders::linkPreviewsFolder() const
{
    return applicationSupport + "/LinkPreviews";
}

int DataFolders::removeStaleTemporaryFiles(const QDateTime& startedAt) const
{
    return platform::removeStaleTemporaryFiles(applicationSupport, startedAt) +
           platform::removeStaleTemporaryFiles(configuration, startedAt);
}

} // namespace pinwell
