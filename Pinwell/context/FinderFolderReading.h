#pragma once

#include "Pinwell/context/CancellationToken.h"
#include "Pinwell/model/FinderFolderContext.h"
#include "Pinwell/model/FinderSelectedItemContext.h"
#include "Pinwell/model/FinderSelectionState.h"

#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>

namespace pinwell {

// One answer about the front file-manager window: its folder, and the single selected item.
struct FinderWindowSnapshot {
    FinderFolderContext folder; // validated
    QString windowID;
    FinderSelectionState state = FinderSelectionState::unavailable;
    QString itemURL, itemName, itemKind; // empty unless `state` is single; kind "file" or "folder"

    bool operator==(const FinderWindowSnapshot&) const = default;

    // From a reply of 8 texts ("folder", folder address, folder name, window id, selection
    // state, item address, item name, item kind) or of the first 3 alone.
    static std::optional<FinderWindowSnapshot> make(const QStringList& reply);
};

enum class FinderFolderAccess { authorized, requiresConsent, denied, unavailable };

struct FinderFolderRead {
    std::optional<FinderFolderContext> folder;
    FinderFolderAccess access = FinderFolderAccess::unavailable;
    std::optional<FinderSelectedItemContext> selectedItem;
    FinderSelectionState selectionState = FinderSelectionState::unavailable;
    // The window changed during the read, or its answer could not be used: read again.
    bool isStale = false;

    bool operator==(const FinderFolderRead&) const = default;
};

// Reads the front file-manager window.
class FinderFolderReading {
public:
    virtual ~FinderFolderReading() = default;
    // `requestAccess`: the user may be asked for consent to read the file manager.
    virtual QCoro::Task<FinderFolderRead> readFrontWindow(bool requestAccess,
                                                          CancellationToken token = {}) = 0;
};

} // namespace pinwell
