#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace pinwell::platform {

// One pattern of a kind of file, as the desktop portal's chooser takes it: 0 for a glob.
struct PortalFileGlob {
    uint kind = 0;
    QString pattern;
    bool operator==(const PortalFileGlob&) const = default;
};

// A kind of file the portal's chooser shows (its "filters" option, a(sa(us))): its name and
// its patterns.
struct PortalFileFilter {
    QString name;
    QList<PortalFileGlob> globs;
    bool operator==(const PortalFileFilter&) const = default;
};

QDBusArgument& operator<<(QDBusArgument& argument, const PortalFileGlob& glob);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFileGlob& glob);
QDBusArgument& operator<<(QDBusArgument& argument, const PortalFileFilter& filter);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFileFilter& filter);

// Makes the types known to Qt's D-Bus; once, before the first use.
void registerPortalFileFilters();

// Qt's name filters ("Backups (*.backup)", or bare patterns) as the portal's.
QList<PortalFileFilter> portalFileFilters(const QStringList& nameFilters);

} // namespace pinwell::platform

Q_DECLARE_METATYPE(pinwell::platform::PortalFileGlob)
Q_DECLARE_METATYPE(pinwell::platform::PortalFileFilter)
