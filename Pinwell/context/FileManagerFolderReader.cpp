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
#include <algorithm>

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

QString folderAddress(const QString& path)
{
    return UrlComponents::fileUrlString(path.split(u'/', Qt::SkipEmptyParts), true);
}

constexpr int folderSearchLimit = 900;
constexpr int folderSearchDepth = 24;
constexpr int readsBetweenSearches = 5;

bool namesRoot(const QString& name)
{
    const QString trimmed = text::trimmed(name);
    return trimmed.isEmpty() || trimmed == u"/";
}

// `base` followed by the names, each one folder; none when a name is empty or holds a "/".
std::optional<QString> joinedPath(QString base, const QStringList& names)
{
    for (const QString& name : names) {
        if (name.isEmpty() || name.contains(u'/'))
            return std::nullopt;
        if (!base.endsWith(u'/'))
            base += u'/';
        base += name;
    }
    return base;
}

QStringList reversed(QStringList names)
{
    std::reverse(names.begin(), names.end());
    return names;
}

} // namespace

QStringList FileManagerFolderReader::pathBarPaths(const QStringList& names, qsizetype checked,
                                                  const QString& homePath)
{
    const qsizetype count = names.size();
    if (checked < 0 || checked >= count || text::trimmed(names[checked]).isEmpty())
        return {};
    // From the first button to the checked one, or from the last one back to it.
    const QStringList forward = names.mid(1, checked);
    const QStringList backward = reversed(names.mid(checked, count - 1 - checked));
    std::optional<QString> path;
    if (namesRoot(names.first()) && checked > 0)
        path = joinedPath(QStringLiteral("/"), forward);
    else if (namesRoot(names.last()) && checked < count - 1)
        path = joinedPath(QStringLiteral("/"), backward);
    if (path)
        return {*path};
    if (namesRoot(names.first()) || namesRoot(names.last()))
        return {};
    // A bar from the home folder: which end is home cannot be told, so both are tried (the
    // home folder itself checked is left to the other readings).
    QStringList paths;
    for (const QStringList& below : {forward, backward}) {
        const auto joined = below.isEmpty() ? std::nullopt : joinedPath(homePath, below);
        if (joined && !paths.contains(*joined))
            paths.append(*joined);
    }
    return paths;
}

bool FileManagerFolderReader::titleNames(const std::optional<QString>& title, const QString& path,
                                         const QString& homePath)
{
    const QString shown = text::trimmed(title.value_or(QString()));
    if (shown.isEmpty() ||
        PayloadIdentity::standardizedPath(path) == PayloadIdentity::standardizedPath(homePath))
        return true;
    const QString name = QFileInfo(path).fileName();
    if (!name.isEmpty() && (shown == name || shown.startsWith(name + u' ')))
        return true;
    return shown.contains(path);
}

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

std::optional<QString> FileManagerFolderReader::folderAt(const std::optional<QString>& text) const
{
    const auto path = text ? localPath(*text) : std::nullopt;
    if (!path || *path == u"/" || !isFolder(*path))
        return std::nullopt;
    return path;
}

QCoro::Task<std::optional<QString>>
FileManagerFolderReader::fieldFolder(platform::AccessibleElement field)
{
    const auto value = co_await m_accessibility.text(field, platform::AccessibleText::value);
    co_return folderAt(value);
}

QCoro::Task<std::optional<QString>>
FileManagerFolderReader::tooltipFolder(platform::AccessibleElement element)
{
    const auto tooltip =
        co_await m_accessibility.text(element, platform::AccessibleText::description);
    // Only a whole path: a tooltip that merely mentions a folder is no location.
    if (!tooltip || !(tooltip->startsWith(u'/') || tooltip->startsWith(u"file:")))
        co_return std::nullopt;
    co_return folderAt(tooltip);
}

QCoro::Task<std::optional<QString>>
FileManagerFolderReader::buttonsFolder(platform::AccessibleElement bar)
{
    const auto buttons = co_await m_accessibility.children(bar);
    if (!buttons || buttons->size() < 2)
        co_return std::nullopt;
    QStringList names;
    qsizetype checked = -1;
    for (const platform::AccessibleElement& button : *buttons) {
        const auto role = co_await m_accessibility.role(button);
        if (role != platform::AccessibleRole::toggleButton)
            continue; // the bar's scroll arrows
        const bool isChecked = co_await m_accessibility.isChecked(button);
        if (isChecked) {
            if (checked >= 0)
                co_return std::nullopt; // not one folder chosen: no path bar
            checked = names.size();
        }
        const auto name = co_await m_accessibility.text(button, platform::AccessibleText::title);
        names.append(name.value_or(QString()));
    }
    for (const QString& path : pathBarPaths(names, checked, QDir::homePath())) {
        if (const auto folder = folderAt(path))
            co_return folder;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>>
FileManagerFolderReader::readSource(FolderSource source, std::optional<QString> title)
{
    std::optional<QString> path;
    switch (source.kind) {
    case FolderSource::Kind::namedField:
    case FolderSource::Kind::field:
        path = co_await fieldFolder(source.element);
        break;
    case FolderSource::Kind::pathBar:
        path = co_await buttonsFolder(source.element);
        break;
    case FolderSource::Kind::tooltip:
        path = co_await tooltipFolder(source.element);
        break;
    }
    if (path && source.kind != FolderSource::Kind::namedField &&
        !titleNames(title, *path, QDir::homePath()))
        co_return std::nullopt;
    co_return path;
}

// Breadth first through the window: fields first met win over buttons and tabs further down.
// Menus, lists and pages hold no location and are not entered.
QCoro::Task<std::optional<FileManagerFolderReader::FoundFolder>>
FileManagerFolderReader::searchWindow(platform::AccessibleElement window,
                                      std::optional<QString> title)
{
    using platform::AccessibleRole;
    struct Visit {
        platform::AccessibleElement element;
        platform::AccessibleElement parent;
        int depth = 0;
    };
    QList<Visit> queue{{window, window, 0}};
    QSet<platform::AccessibleElement> barsRead;
    for (int visited = 0; !queue.isEmpty() && visited < folderSearchLimit; ++visited) {
        const Visit visit = queue.takeFirst();
        const auto role = co_await m_accessibility.role(visit.element);
        if (!role || *role == AccessibleRole::menu || *role == AccessibleRole::table ||
            *role == AccessibleRole::webArea || *role == AccessibleRole::textArea)
            continue;
        std::optional<FolderSource> source;
        if (*role == AccessibleRole::textField || *role == AccessibleRole::comboBox) {
            const bool named = co_await AccessibilityBrowserContextProvider::isAddressField(
                m_accessibility, visit.element);
            source = FolderSource{
                named ? FolderSource::Kind::namedField : FolderSource::Kind::field, visit.element};
        } else if (*role == AccessibleRole::toggleButton) {
            if (barsRead.contains(visit.parent))
                continue;
            barsRead.insert(visit.parent);
            source = FolderSource{FolderSource::Kind::pathBar, visit.parent};
        } else if (*role == AccessibleRole::other) {
            source = FolderSource{FolderSource::Kind::tooltip, visit.element};
        }
        if (source) {
            const auto path = co_await readSource(*source, title);
            if (path)
                co_return FoundFolder{*source, *path};
        }
        if (*role == AccessibleRole::textField || *role == AccessibleRole::comboBox ||
            *role == AccessibleRole::toggleButton || visit.depth >= folderSearchDepth)
            continue;
        const auto children = co_await m_accessibility.children(visit.element);
        if (children) {
            for (const platform::AccessibleElement& child : *children)
                queue.append({child, visit.element, visit.depth + 1});
        }
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>>
FileManagerFolderReader::folderFromAccessibility(qint32 processIdentifier,
                                                 std::optional<QString> title)
{
    if (!m_accessibility.isTrusted())
        co_return std::nullopt;
    const auto window = m_workspace.focusedWindow(processIdentifier);
    if (m_memory.processIdentifier != processIdentifier || m_memory.window != window)
        m_memory = WindowMemory{processIdentifier, window, std::nullopt, std::nullopt};
    const auto remembered = m_memory.source;
    if (remembered) {
        const auto path = co_await readSource(*remembered, title);
        if (path)
            co_return path;
    }
    // A window that showed nothing is searched again when its title changes, and now and then
    // in case it was still being built.
    if (m_memory.searchedTitle == title && ++m_memory.readsSinceSearch < readsBetweenSearches)
        co_return std::nullopt;
    const auto application = co_await m_accessibility.applicationElement(processIdentifier);
    if (!application)
        co_return std::nullopt; // not answering yet: searched again on the next read
    const auto frame = co_await m_accessibility.focusedWindow(*application);
    if (!frame)
        co_return std::nullopt;
    const auto found = co_await searchWindow(*frame, title);
    if (m_memory.processIdentifier != processIdentifier || m_memory.window != window)
        co_return std::nullopt;
    m_memory.searchedTitle = title;
    m_memory.readsSinceSearch = 0;
    if (!found)
        co_return std::nullopt;
    m_memory.source = found->source;
    co_return found->path;
}

QCoro::Task<FileManagerFolderRead> FileManagerFolderReader::readFrontWindow(CancellationToken token)
{
    const auto front = m_workspace.frontmostApplication();
    if (token.isCancelled() || !front || front->applicationId != fileManagerApplicationId())
        co_return FileManagerFolderRead::unavailable();
    const qint32 pid = front->processIdentifier;
    const auto title = m_workspace.focusedWindowTitle(pid);

    // A title that is a whole path says it all; otherwise the window is asked.
    auto path = title ? folderFromTitle(*title) : std::nullopt;
    if (!path)
        path = co_await folderFromAccessibility(pid, title);
    if (token.isCancelled())
        co_return FileManagerFolderRead::unavailable();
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
