#pragma once

#include "Pinwell/model/FileManagerSelectedItemContext.h"

#include <QString>
#include <optional>

// The file manager tests on a place.
namespace pinwell {

struct PinwellContext;

// "com.apple.finder", compared with the place's bundle identifier lower-cased.
QString fileManagerApplicationId();

bool isFileManagerApplication(const std::optional<QString>& bundleIdentifier);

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
