#pragma once

#include "Pinwell/context/FileManagerFolderReading.h"
#include "Platform/Accessibility.h"
#include "Platform/FileBookmarks.h"

#include <QSet>
#include <memory>

namespace pinwell::platform {
class Workspace;
}

namespace pinwell {

// Reads the folder the front file-manager window shows from what the window itself shows,
// checked to be a folder:
// - through accessibility: a location field (named so, or holding the path of the folder the
//   window's title names), the checked button of a path bar (its buttons name the folders from
//   the root down), or a tab whose tooltip is the path of the folder the title names;
// - a window title that is an absolute path.
// A window that shows neither is unavailable; a window that changed during the read, or whose
// folder does not make a valid place, is stale. Reading what a window shows needs no consent.
//
// What is selected in the folder is read from the window's item view (an icon view, or a details
// view with column headers; side lists have none): nothing, several items, or the one item, read
// as the file or folder of that name inside the folder. The items are counted, never listed, so a
// read costs the same however many are selected. One item is read twice, with the view asked
// again in between, and a selection that changed meanwhile makes the read stale. A view that
// cannot be read (none found, or one that shows its items to nobody) leaves the selection
// unavailable.
//
// Where the window showed its folder is kept while it stays in front, so the next read asks that
// element alone; a window that showed nothing is searched again once its title changed (and
// every few reads, in case it was still being built). Its item views are kept the same way until
// the title changes; where none was found they are looked for again once the keyboard focus
// moved, as it does to a view that replaces another. The view read is followed, and its
// selection is asked again only once it reported a change, was shown or hidden, or the focus
// moved: a window at rest costs no more than its folder.
class FileManagerFolderReader final : public FileManagerFolderReading {
public:
    FileManagerFolderReader(const platform::Workspace& workspace,
                            platform::Accessibility& accessibility,
                            const platform::FileBookmarks& files)
        : m_workspace(workspace), m_accessibility(accessibility), m_files(files)
    {
    }

    QCoro::Task<FileManagerFolderRead> readFrontWindow(CancellationToken token = {}) override;

    // The folder a window title names: the whole title, or the part before a " - ", " – " or
    // " — " that file managers put before their own name, when it is an absolute path, a path
    // under "~" or a local file address of a folder.
    std::optional<QString> folderFromTitle(const QString& title) const;

    // The paths a path bar may show: its buttons' names in their order, the checked one at
    // `checked`. The bar runs from the root ("/" or a nameless button) at either end, or else
    // from the home folder in either direction; buttons past the checked one are folders below
    // it, left from before. The first of the paths that is a folder is the one shown.
    static QStringList pathBarPaths(const QStringList& names, qsizetype checked,
                                    const QString& homePath);
    // Whether a window titled `title` may be showing `path`: the title begins with the folder's
    // name or holds its whole path; any title goes for the home folder, which file managers name
    // in their own words. Without a title, any folder goes.
    static bool titleNames(const std::optional<QString>& title, const QString& path,
                           const QString& homePath);

private:
    // What the window has selected.
    struct Selection {
        FileManagerSelectionState state = FileManagerSelectionState::unavailable;
        std::optional<FileManagerSelectedItemContext> item;
        bool isStale = false;
    };
    // What the watch of a followed view heard.
    struct ViewReports {
        bool changed = true;           // anything since the selection was last read
        bool reportsSelection = false; // the view reported a change of its selection once
    };
    // The view whose selection was read last, followed: once it showed that it reports changes
    // of its selection, its selection is read again only after a change.
    struct FollowedView {
        platform::AccessibleElement view;
        std::unique_ptr<platform::AccessibleWatch> watch;
        std::shared_ptr<ViewReports> reports;
        std::optional<platform::AccessibleSelection> selection;
    };
    // A view's selection, and whether it was read now rather than remembered.
    struct ViewSelection {
        std::optional<platform::AccessibleSelection> selection;
        bool isFresh = true;
    };
    // The item views of a window (two side by side in a split window).
    struct ViewMemory {
        std::optional<QString> title; // the window's title when they were searched
        QList<platform::AccessibleElement> views;
        platform::AccessibleElement application;
        std::optional<platform::AccessibleElement> focus; // the focused element then
    };
    // Where a window shows its folder.
    struct FolderSource {
        enum class Kind { namedField, field, pathBar, tooltip };
        Kind kind = Kind::field;
        platform::AccessibleElement element; // the field, the buttons' parent, the tab
    };
    struct FoundFolder {
        FolderSource source;
        QString path;
    };
    // What is kept of the front window between reads.
    struct WindowMemory {
        qint32 processIdentifier = 0;
        std::optional<quint32> window;
        std::optional<FolderSource> source;
        std::optional<platform::AccessibleElement> frame; // where the source was found
        std::optional<std::optional<QString>> searchedTitle;
        int readsSinceSearch = 0;
        std::optional<ViewMemory> views;
    };

    void rememberWindow(qint32 processIdentifier);
    bool isRemembered(qint32 processIdentifier, std::optional<quint32> window) const;

    QCoro::Task<std::optional<QString>> folderFromAccessibility(qint32 processIdentifier,
                                                                std::optional<QString> title);
    QCoro::Task<std::optional<FoundFolder>> searchWindow(platform::AccessibleElement window,
                                                         std::optional<QString> title);
    QCoro::Task<std::optional<QString>> readSource(FolderSource source,
                                                   std::optional<QString> title);
    QCoro::Task<std::optional<QString>> fieldFolder(platform::AccessibleElement field);
    QCoro::Task<std::optional<QString>> buttonsFolder(platform::AccessibleElement bar);
    QCoro::Task<std::optional<QString>> tooltipFolder(platform::AccessibleElement element);
    QCoro::Task<Selection> readSelection(qint32 processIdentifier, std::optional<QString> title,
                                         QString folderPath, FileManagerFolderContext folder,
                                         CancellationToken token);
    QCoro::Task<std::optional<platform::AccessibleElement>> itemView(qint32 processIdentifier,
                                                                     std::optional<QString> title);
    QCoro::Task<QList<platform::AccessibleElement>> searchViews(platform::AccessibleElement window);
    QCoro::Task<ViewSelection> selectionOf(platform::AccessibleElement view);
    void forgetSelection();
    std::optional<FileManagerSelectedItemContext>
    selectedItem(const QString& folderPath, const FileManagerFolderContext& folder,
                 const std::optional<QString>& label) const;
    std::optional<QString> folderAt(const std::optional<QString>& text) const;
    bool isFolder(const QString& path) const;

    const platform::Workspace& m_workspace;
    platform::Accessibility& m_accessibility;
    const platform::FileBookmarks& m_files;
    WindowMemory m_memory;
    std::optional<FollowedView> m_followed;
};

} // namespace pinwell
