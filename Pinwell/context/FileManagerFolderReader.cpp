#include "Pinwell/context/FileManagerFolderReader.h"

#include "Pinwell/context/AccessibilityBrowserContextProvider.h"
#include "Pinwell/context/AccessibilityDocumentContextReader.h"
#include "Pinwell/context/FileIdentityReader.h"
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
    const auto window = m_memory.window;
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
    if (!isRemembered(processIdentifier, window))
        co_return std::nullopt;
    m_memory.searchedTitle = title;
    m_memory.readsSinceSearch = 0;
    if (!found)
        co_return std::nullopt;
    m_memory.source = found->source;
    m_memory.frame = frame;
    co_return found->path;
}

// Each window of the file manager is read afresh when it comes to the front.
void FileManagerFolderReader::rememberWindow(qint32 processIdentifier)
{
    const auto window = m_workspace.focusedWindow(processIdentifier);
    if (!isRemembered(processIdentifier, window)) {
        m_memory = WindowMemory{processIdentifier, window};
        m_followed.reset();
    }
}

bool FileManagerFolderReader::isRemembered(qint32 processIdentifier,
                                           std::optional<quint32> window) const
{
    return m_memory.processIdentifier == processIdentifier && m_memory.window == window;
}

// The file or folder a selected item's label names inside the folder, as it is now.
std::optional<FileManagerSelectedItemContext>
FileManagerFolderReader::selectedItem(const QString& folderPath,
                                      const FileManagerFolderContext& folder,
                                      const std::optional<QString>& label) const
{
    if (!label || label->isEmpty() || *label == u"." || *label == u".." || label->contains(u'/') ||
        label->contains(QChar(u'\0')))
        return std::nullopt;
    const QString path =
        folderPath + (folderPath.endsWith(u'/') ? QString() : QStringLiteral("/")) + *label;
    const auto values = m_files.resourceValues(path);
    if (!values)
        return std::nullopt;
    std::optional<FileManagerSelectedItemContext::Kind> kind;
    if (values->kind == platform::FileKind::regular)
        kind = FileManagerSelectedItemContext::Kind::file;
    else if (values->kind == platform::FileKind::directory)
        kind = FileManagerSelectedItemContext::Kind::folder;
    const auto identity = fileIdentity(*values);
    if (!kind || !identity)
        return std::nullopt;
    const QString address =
        UrlComponents::fileUrlString(path.split(u'/', Qt::SkipEmptyParts),
                                     *kind == FileManagerSelectedItemContext::Kind::folder);
    const auto item = FileManagerSelectedItemContext::validated(address, *label, *kind, *identity);
    if (!item || !FileManagerSelectedItemContext::isInside(folder.normalizedURL, *item))
        return std::nullopt;
    return item;
}

// Breadth first through the window, entering no list of items, menu, page or field: the item
// views on screen.
QCoro::Task<QList<platform::AccessibleElement>>
FileManagerFolderReader::searchViews(platform::AccessibleElement window)
{
    using platform::AccessibleRole;
    QList<std::pair<platform::AccessibleElement, int>> queue{{window, 0}};
    QList<platform::AccessibleElement> views;
    for (int visited = 0; !queue.isEmpty() && visited < folderSearchLimit; ++visited) {
        const platform::AccessibleElement element = queue.first().first;
        const int depth = queue.takeFirst().second;
        const auto role = co_await m_accessibility.role(element);
        if (!role || *role == AccessibleRole::menu || *role == AccessibleRole::webArea ||
            *role == AccessibleRole::textArea || *role == AccessibleRole::textField ||
            *role == AccessibleRole::comboBox || *role == AccessibleRole::toggleButton)
            continue;
        if (*role == AccessibleRole::table || *role == AccessibleRole::iconView) {
            const bool isView = co_await m_accessibility.isItemView(element);
            if (isView)
                views.append(element);
            continue;
        }
        if (depth >= folderSearchDepth)
            continue;
        const auto children = co_await m_accessibility.children(element);
        if (children) {
            for (const platform::AccessibleElement& child : *children)
                queue.append({child, depth + 1});
        }
    }
    co_return views;
}

QCoro::Task<std::optional<platform::AccessibleElement>>
FileManagerFolderReader::itemView(qint32 processIdentifier, std::optional<QString> title)
{
    const auto window = m_memory.window;
    std::optional<platform::AccessibleElement> focus;
    bool focusRead = false;
    if (m_memory.views && m_memory.views->title == title && m_memory.views->views.isEmpty()) {
        // None was found: a view that replaces another takes the keyboard focus.
        const ViewMemory searched = *m_memory.views;
        focus = co_await m_accessibility.focusedElement(searched.application);
        focusRead = true;
        if (!isRemembered(processIdentifier, window) || focus == searched.focus)
            co_return std::nullopt;
        m_memory.views.reset();
    }
    if (!m_memory.views || m_memory.views->title != title) {
        // Another folder: the view may stay, its selection is read afresh.
        forgetSelection();
        const auto application = co_await m_accessibility.applicationElement(processIdentifier);
        if (!application)
            co_return std::nullopt;
        // The views of the window whose folder was read, where it was read there.
        auto frame = m_memory.frame;
        if (!frame)
            frame = co_await m_accessibility.focusedWindow(*application);
        if (!frame)
            co_return std::nullopt;
        if (!focusRead)
            focus = co_await m_accessibility.focusedElement(*application);
        focusRead = true;
        const auto views = co_await searchViews(*frame);
        if (!isRemembered(processIdentifier, window))
            co_return std::nullopt;
        m_memory.views = ViewMemory{title, views, *application, focus};
    }
    const ViewMemory memory = *m_memory.views;
    if (memory.views.size() <= 1)
        co_return memory.views.isEmpty() ? std::nullopt : std::optional(memory.views.first());
    // Views side by side: the person works in the one that has the focus.
    if (!focusRead)
        focus = co_await m_accessibility.focusedElement(memory.application);
    if (focus && memory.views.contains(*focus))
        co_return focus;
    co_return std::nullopt;
}

// A view that showed it reports changes of its selection is asked for it only after one (or
// after being shown, hidden, or the focus moving); others, and a selection that could not be
// read, are asked at every read.
QCoro::Task<FileManagerFolderReader::ViewSelection>
FileManagerFolderReader::selectionOf(platform::AccessibleElement view)
{
    if (!m_followed || m_followed->view != view) {
        m_followed.reset();
        auto reports = std::make_shared<ViewReports>();
        auto watch = m_accessibility.followSelection(view, [reports](bool selectionChanged) {
            reports->changed = true;
            reports->reportsSelection = reports->reportsSelection || selectionChanged;
        });
        m_followed = FollowedView{view, std::move(watch), reports, std::nullopt};
    }
    const std::shared_ptr<ViewReports> reports = m_followed->reports;
    if (m_followed->watch && reports->reportsSelection && !reports->changed)
        co_return ViewSelection{m_followed->selection, false};
    reports->changed = false;
    const auto selection = co_await m_accessibility.selection(view);
    if (m_followed && m_followed->reports == reports) {
        m_followed->selection = selection;
        reports->changed = reports->changed || !selection;
    }
    co_return ViewSelection{selection, true};
}

void FileManagerFolderReader::forgetSelection()
{
    if (m_followed)
        m_followed->reports->changed = true;
}

QCoro::Task<FileManagerFolderReader::Selection>
FileManagerFolderReader::readSelection(qint32 processIdentifier, std::optional<QString> title,
                                       QString folderPath, FileManagerFolderContext folder,
                                       CancellationToken token)
{
    using State = FileManagerSelectionState;
    if (!m_accessibility.isTrusted())
        co_return Selection{};
    const auto window = m_memory.window;
    auto view = co_await itemView(processIdentifier, title);
    if (!view)
        co_return Selection{};
    ViewSelection read = co_await selectionOf(*view);
    auto first = read.selection;
    if (!first && isRemembered(processIdentifier, window)) {
        // Gone: another view took its place (the person chose another way of showing the
        // folder), and is looked for at once. One that tells nobody its selection is looked for
        // again only once the focus moved.
        m_memory.views.reset();
        view = co_await itemView(processIdentifier, title);
        if (view) {
            read = co_await selectionOf(*view);
            first = read.selection;
        }
        if (!first && isRemembered(processIdentifier, window) && m_memory.views)
            m_memory.views->views.clear();
    }
    if (!view || !first || first->count < 0)
        co_return Selection{};
    if (first->count != 1)
        co_return Selection{first->count == 0 ? State::none : State::multiple};
    if (token.isCancelled())
        co_return Selection{State::unavailable, std::nullopt, true};

    // The one item, read twice, with the view asked again in between when its selection was just
    // read (one remembered has not changed since).
    const auto item = selectedItem(folderPath, folder, first->label);
    const auto itemAgain = item ? selectedItem(folderPath, folder, first->label) : std::nullopt;
    if (read.isFresh) {
        const auto second = co_await m_accessibility.selection(*view);
        if (!second || *second != *first) {
            forgetSelection();
            co_return Selection{State::unavailable, std::nullopt, true};
        }
    }
    if (!item)
        co_return Selection{};
    if (itemAgain != item || token.isCancelled())
        co_return Selection{State::unavailable, std::nullopt, true};
    co_return Selection{State::single, item};
}

QCoro::Task<FileManagerFolderRead> FileManagerFolderReader::readFrontWindow(CancellationToken token)
{
    const auto front = m_workspace.frontmostApplication();
    if (token.isCancelled() || !front || front->applicationId != fileManagerApplicationId())
        co_return FileManagerFolderRead::unavailable();
    const qint32 pid = front->processIdentifier;
    const auto title = m_workspace.focusedWindowTitle(pid);
    rememberWindow(pid);

    // A title that is a whole path says it all; otherwise the window is asked.
    auto path = title ? folderFromTitle(*title) : std::nullopt;
    if (!path)
        path = co_await folderFromAccessibility(pid, title);
    if (token.isCancelled())
        co_return FileManagerFolderRead::unavailable();
    if (!path)
        co_return FileManagerFolderRead::unavailable();
    const auto folder =
        FileManagerFolderContext::validated(folderAddress(*path), QFileInfo(*path).fileName());
    if (!folder)
        co_return FileManagerFolderRead::stale();
    const Selection selection = co_await readSelection(pid, title, *path, *folder, token);
    if (token.isCancelled())
        co_return FileManagerFolderRead::unavailable();

    // The window must still be the one read.
    const auto frontAgain = m_workspace.frontmostApplication();
    if (!frontAgain || frontAgain->processIdentifier != pid ||
        m_workspace.focusedWindowTitle(pid) != title || selection.isStale)
        co_return FileManagerFolderRead::stale();
    co_return FileManagerFolderRead::folderWindow(*folder, selection.state, selection.item);
}

} // namespace pinwell
