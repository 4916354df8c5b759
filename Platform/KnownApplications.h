#pragma once

#include <QString>
#include <optional>

namespace pinwell::platform {

// The identifier the program knows for an application that plays a known role, given one of
// the application's names (a desktop-file id, a GTK application id or a WM_CLASS part), in any
// letter case: the supported browsers' identifiers, and the file-manager identifier for the
// desktop's file managers. None for any other name.
std::optional<QString> knownApplicationIdentifier(const QString& name);

} // namespace pinwell::platform
