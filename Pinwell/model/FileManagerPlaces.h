#pragma once

#include "Pinwell/model/FileManagerSelectedItemContext.h"

#include <QString>
#include <optional>

// The file manager tests on a place.
namespace pinwell {

struct PinwellContext;

// The application id every file manager is known by: the freedesktop interface they implement.
QString fileManagerApplicationId();

// Whether the application id, lower-cased, is the file manager's; stored places may also name
// the macOS file manager, "com.apple.finder".
bool isFileManagerApplication(const std::optional<QString>& applicationId);

// A file manager place that holds a folder (whether or not the folder validates).
bool isFileManagerFolder(const PinwellContext& place);

// The selected item, validated, when exactly one item is selected in file manager inside the
// window's valid folder.
std::optional<FileManagerSelectedItemContext>
validFileManagerSelection(const PinwellContext& place);

// The selection key: the compact JSON array of the folder's address and the item key, slashes
// escaped as "\/", for example ["file:\/\/\/Users\/ann\/Docs\/","file::K"].
std::optional<QString> fileManagerSelectedItemKey(const PinwellContext& place);

} // namespace pinwell
