#pragma once

#include "Platform/DesktopApplications.h"

#include <QIcon>
#include <QString>
#include <QStringList>
#include <optional>

namespace pinwell {

// Application icons on the Linux desktop: an application is found by its desktop-file id among
// the XDG application entries, and its entry's "Icon" is looked up in the freedesktop icon theme.

// The data folders in precedence order: $XDG_DATA_HOME (else ~/.local/share), then each of
// $XDG_DATA_DIRS (else /usr/local/share and /usr/share). Read anew at every call.
QStringList xdgDataFolders();

// The icon an entry's "Icon" value names: an absolute file, or a name looked up in the icon
// theme, then among the hicolor theme's files and the pixmaps folders. Nothing when none exists.
std::optional<QIcon> iconFromIconValue(const QString& value);

// The installed application the program knows by `identifier`: the entry with that desktop-file
// id (with or without ".desktop", in any case); else the entry of that window class, last
// reverse-DNS component or program; else, for an identifier of a known role
// ("org.freedesktop.FileManager1", "org.mozilla.firefox"), the first installed application that
// plays it.
std::optional<platform::DesktopApplication> applicationFor(const QString& identifier);

// The icon of the application with that identifier, or nothing (no application, no icon, or an
// icon that cannot be found).
std::optional<QIcon> desktopApplicationIcon(const QString& identifier);

// The desktop's icon for applications in general ("application-x-executable"), or nothing.
std::optional<QIcon> genericApplicationIcon();

} // namespace pinwell
