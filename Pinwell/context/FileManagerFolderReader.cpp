#include "Pinwell/context/FileManagerFolderReader.h"

#include "Pinwell/context/AccessibilityBrowserContextProvider.h"
#include "Pinwell/context/AccessibilityDocumentContextReader.h"
#include "Pinwell/model/FileManagerPlaces.h"
#include "Pinwell/model/PayloadIdentity.h"
#include "Pinwell/model/UnicodeText.h"
#include "Pinwell/model/UrlComponents.h"
#include "Platform/Workspace.h"

#include <QDir>
#include <QFileInfo>

namespace pinwell {
namespace {

// The path a text shows, standardised: an absolute path, "~" or a path under "~/" in the home
// folder, or a local file address (decoded). None for anything else, and for a path with a NUL,
// which no file can have.
std::optional<QString> localPath(const QString& text)
{
    const QString value = text::trimmed(text);
    std::optional<QString> path;
    if (value.startsWith(u'/'))
        path = value;
    else if (value == u"~" || value.startsWith(u"~/"))
        path = QDir::homePath() + value.mid(1);
    else if (const auto url = AccessibilityDocumentContextReader::documentFileURL(value))
        path = url->toLocalFile();
    if (!path || path->contains(QChar(u'\0')))
        return std::nullopt;
    return PayloadIdentity::standardizedPath(*path);
}

std::optional<QString> locationPath(const QString& value)
{
    return localPath(value);
}

QString folderAddress(const QString& path)
{
    return UrlComponents::fileUrlString(path.split(u'/', Qt::SkipEmptyParts), true);
}

} // namespace

// Symbolic links are followed for the check; the folder keeps the path the window shows.
bool FileManagerFolderReader::isFolder(const QString& path) const
{
    auto values = m_files.resourceValues(path);
    if (values && values->kind == platform::FileKind::symbolicLink) {
        const QString real = QFileInfo(path).canonicalFilePath();
        values = real.isEmpty() ? std::nullopt : m_files.resourceValues(real);
    }
    return values && values->kind == platform::FileKind::directory;
}

std::optional<QString> FileManagerFolderReader::folderFromTitle(const QString& title) const
{
    const QString whole = text::trimmed(title);
    QStringList candidates{whole};
    for (const QString& separator :
         {QStringLiteral(" - "), QStringLiteral(" \u2013 "), QStringLiteral(" \u2014 ")}) {
        for (qsizetype at = whole.lastIndexOf(separator); at > 0;
             at = whole.lastIndexOf(separator, at - 1))
            candidates.append(whole.left(at));
    }
    for (const QString& candidate : std::as_const(candidates)) {
        const auto path = localPath(candidate);
        if (path && *path != u"/" && isFolder(*path))
            return path;
    }
    return std::nullopt;
}

QCoro::Task<std::optional<QString>>
FileManagerFolderReader::folderFromLocationField(qint32 processIdentifier)
{
    if (!m_accessibility.isTrusted())
        co_return std::nullopt;
    const auto application = co_await m_accessibility.applicationElement(processIdentifier);
    if (!application)
        co_return std::nullopt;
    const auto window = co_await m_accessibility.focusedWindow(*application);
    if (!window)
        co_return std::nullopt;
    const auto path = co_await AccessibilityBrowserContextProvider::searchAddressField(
        m_accessibility, *window, &locationPath);
    if (!path || *path == u"/" || !isFolder(*path))
        co_return std::nullopt;
    co_return path;
}

QCoro::Task<FileManagerFolderRead> FileManagerFolderReader::readFrontWindow(CancellationToken token)
{
    const auto front = m_workspace.frontmostApplication();
    if (token.isCancelled() || !front || front->bundleIdentifier != fileManagerApplicationId())
        co_return FileManagerFolderRead::unavailable();
    const qint32 pid = front->processIdentifier;
    const auto title = m_workspace.focusedWindowTitle(pid);

    auto path = co_await folderFromLocationField(pid);
    if (token.isCancelled())
        co_return FileManagerFolderRead::unavailable();
    if (!path && title)
        path = folderFromTitle(*title);
    if (!path)
        co_return FileManagerFolderRead::unavailable();

    // The window must still be the one read.
    const auto frontAgain = m_workspace.frontmostApplication();
    if (!frontAgain || frontAgain->processIdentifier != pid ||
        m_workspace.focusedWindowTitle(pid) != title)
        co_return FileManagerFolderRead::stale();
    const auto folder =
        FileManagerFolderContext::validated(folderAddress(*path), QFileInfo(*path).fileName());
    if (!folder)
        co_return FileManagerFolderRead::stale();
    co_return FileManagerFolderRead::folderWindow(*folder);
}

} // namespace pinwell
