#pragma once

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

// The desktop entry file of an application, by desktop-file id (with or without ".desktop"):
// "org.gnome.Nautilus" is "applications/org.gnome.Nautilus.desktop", "kde4-kate" may also be
// "applications/kde4/kate.desktop". The first data folder that has it wins. When no entry has
// that id, the id in lower case, then an entry whose StartupWMClass equals it (ignoring case),
// so a window class such as "Gimp-2.10" finds its application too.
std::optional<QString> desktopEntryPath(const QString& identifier);

// The icon an entry's "Icon" value names: an absolute file, or a name looked up in the icon
// theme, then among the hicolor theme's files and the pixmaps folders. Nothing when none exists.
std::optional<QIcon> iconFromIconValue(const QString& value);

// The icon of the application with that identifier, or nothing (no entry, a hidden entry, no
// icon, or an icon that cannot be found).
std::optional<QIcon> desktopApplicationIcon(const QString& identifier);

// The desktop's icon for applications in general ("application-x-executable"), or nothing.
std::optional<QIcon> genericApplicationIcon();

} // namespace pinwell
