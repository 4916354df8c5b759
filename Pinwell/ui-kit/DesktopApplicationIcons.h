#pragma once

#include "Platform/DesktopApplications.h"

#include <QIcon>
#include <QString>
#include <QStringList>
#include <optional>

namespace pinwell {

// Application icons on the Linux desktop: an application's entry is found among the installed
// applications, and its "Icon" is looked up in the freedesktop icon theme.

// The data folders in precedence order: $XDG_DATA_HOME (else ~/.local/share), then each of
// $XDG_DATA_DIRS (else /usr/local/share and /usr/share). Read anew at every call.
QStringList xdgDataFolders();

// The icon an entry's "Icon" value names: an absolute file, or a name looked up in the icon
// theme, then among the hicolor theme's files and the pixmaps folders. Nothing when none exists.
std::optional<QIcon> iconFromIconValue(const QString& value);

// The icon of the application `applications` finds by that identifier, or nothing (no
// application, no icon, or an icon that cannot be found).
std::optional<QIcon> desktopApplicationIcon(const QString& identifier,
                                            const platform::DesktopApplications& applications);

// The desktop's icon for applications in general ("application-x-executable"), or nothing.
std::optional<QIcon> genericApplicationIcon();

} // namespace pinwell
