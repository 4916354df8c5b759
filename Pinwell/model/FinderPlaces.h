#pragma once

#include "Pinwell/model/FinderSelectedItemContext.h"

#include <QString>
#include <optional>

// The Finder tests on a place.
namespace pinwell {

struct PinwellContext;

// "com.apple.finder", compared with the place's bundle identifier lower-cased.
QString finderBundleIdentifier();

bool isFinderBundle(const std::optional<QString>& bundleIdentifier);

// A Finder place that holds a folder (whether or not the folder validates).
bool isFinderFolder(const PinwellContext& place);

// The selected item, validated, when exactly one item is selected in Finder inside the window's
// valid folder.
std::optional<FinderSelectedItemContext> validFinderSelection(const PinwellContext& place);

// The selection key: the compact JSON array of the folder's address and the item key, slashes
// escaped as "\/", for example ["file:\/\/\/Users\/ann\/Docs\/","file::K"].
std::optional<QString> finderSelectedItemKey(const PinwellContext& place);

} // namespace pinwell
