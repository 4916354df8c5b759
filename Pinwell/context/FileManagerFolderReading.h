#pragma once

#include "Pinwell/context/CancellationToken.h"
#include "Pinwell/model/FileManagerFolderContext.h"
#include "Pinwell/model/FileManagerSelectedItemContext.h"
#include "Pinwell/model/FileManagerSelectionState.h"

#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>

namespace pinwell {

// One answer about the front file-manager window: its folder, and the single selected item.
struct FileManagerWindowSnapshot {
    FileManagerFolderContext folder; // validated
    QString windowID;
    FileManagerSelectionState state = FileManagerSelectionState::unavailable;
    QString itemURL, itemName, itemKind; // empty unless `state` is single; kind "file" or "folder"

    bool operator==(const FileManagerWindowSnapshot&) const = default;

    // From a reply of 8 texts ("folder", folder address, folder name, window id, selection
    // state, item address, item name, item kind) or of the first 3 alone.
    static std::optional<FileManagerWindowSnapshot> make(const QStringList& reply);
};

enum class FileManagerFolderAccess { authorized, requiresConsent, denied, unavailable };

struct FileManagerFolderRead {
    std::optional<FileManagerFolderContext> folder;
    FileManagerFolderAccess access = FileManagerFolderAccess::unavailable;
    std::optional<FileManagerSelectedItemContext> selectedItem;
    FileManagerSelectionState selectionState = FileManagerSelectionState::unavailable;
    // The window changed during the read, or its answer could not be used: read again.
    bool isStale = false;

    bool operator==(const FileManagerFolderRead&) const = default;
};

// Reads the front file-manager window.
class FileManagerFolderReading {
public:
    virtual ~FileManagerFolderReading() = default;
    // `requestAccess`: the user may be asked for consent to read the file manager.
    virtual QCoro::Task<FileManagerFolderRead> readFrontWindow(bool requestAccess,
                                                               CancellationToken token = {}) = 0;
};

} // namespace pinwell
