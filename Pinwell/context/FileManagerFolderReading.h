#pragma once

#include "Pinwell/context/CancellationToken.h"
#include "Pinwell/model/FileManagerFolderContext.h"
#include "Pinwell/model/FileManagerSelectedItemContext.h"
#include "Pinwell/model/FileManagerSelectionState.h"

#include <qcoro/qcorotask.h>
#include <variant>

namespace pinwell {

// One reading of the front file-manager window.
struct FileManagerFolderRead {
    // The window shows this folder (validated), with nothing, one item or several items selected
    // there, or a selection that could not be read. The one selected item is known only where it
    // could be read as a file or folder inside the folder.
    struct FolderWindow {
        FileManagerFolderContext folder;
        FileManagerSelectionState selectionState = FileManagerSelectionState::unavailable;
        std::optional<FileManagerSelectedItemContext> selectedItem;
        bool operator==(const FolderWindow&) const = default;
    };
    // No file-manager window showing a folder is in front.
    struct Unavailable {
        bool operator==(const Unavailable&) const = default;
    };
    // The window changed during the read, or what it showed could not be used: read again.
    struct Stale {
        bool operator==(const Stale&) const = default;
    };
    enum class Kind { folderWindow, unavailable, stale };

    std::variant<FolderWindow, Unavailable, Stale> value = Unavailable{};

    Kind kind() const { return Kind(value.index()); }
    // The folder of a folder window; none otherwise.
    const FileManagerFolderContext* folder() const
    {
        const auto* window = std::get_if<FolderWindow>(&value);
        return window ? &window->folder : nullptr;
    }
    // What the window has selected; unavailable without a folder.
    FileManagerSelectionState selectionState() const
    {
        const auto* window = std::get_if<FolderWindow>(&value);
        return window ? window->selectionState : FileManagerSelectionState::unavailable;
    }
    // The one item selected, when it could be read; none otherwise.
    const FileManagerSelectedItemContext* selectedItem() const
    {
        const auto* window = std::get_if<FolderWindow>(&value);
        return window && window->selectedItem ? &*window->selectedItem : nullptr;
    }
    bool operator==(const FileManagerFolderRead&) const = default;

    static FileManagerFolderRead
    folderWindow(FileManagerFolderContext folder,
                 FileManagerSelectionState selectionState = FileManagerSelectionState::unavailable,
                 std::optional<FileManagerSelectedItemContext> selectedItem = std::nullopt)
    {
        return {FolderWindow{std::move(folder), selectionState, std::move(selectedItem)}};
    }
    static FileManagerFolderRead unavailable() { return {Unavailable{}}; }
    static FileManagerFolderRead stale() { return {Stale{}}; }
};

// Reads the front file-manager window.
class FileManagerFolderReading {
public:
    virtual ~FileManagerFolderReading() = default;
    virtual QCoro::Task<FileManagerFolderRead> readFrontWindow(CancellationToken token = {}) = 0;
};

} // namespace pinwell
