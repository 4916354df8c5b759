#include "Platform/linux/PortalFileFilters.h"

#include <QDBusMetaType>
#include <QRegularExpression>

namespace pinwell::platform {

QDBusArgument& operator<<(QDBusArgument& argument, const PortalFileGlob& glob)
{
    argument.beginStructure();
    argument << glob.kind << glob.pattern;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFileGlob& glob)
{
    argument.beginStructure();
    argument >> glob.kind >> glob.pattern;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const PortalFileFilter& filter)
{
    argument.beginStructure();
    argument << filter.name << filter.globs;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalFileFilter& filter)
{
    argument.beginStructure();
    argument >> filter.name >> filter.globs;
    argument.endStructure();
    return argument;
}

void registerPortalFileFilters()
{
    qDBusRegisterMetaType<PortalFileGlob>();
    qDBusRegisterMetaType<QList<PortalFileGlob>>();
    qDBusRegisterMetaType<PortalFileFilter>();
    qDBusRegisterMetaType<QList<PortalFileFilter>>();
}

QList<PortalFileFilter> portalFileFilters(const QStringList& nameFilters)
{
    // "Name (*.a *.b)"; a filter without a name is its patterns alone.
    static const QRegularExpression named(QStringLiteral("^(.*)\\(([^()]*)\\)$"));
    QList<PortalFileFilter> filters;
    for (const QString& nameFilter : nameFilters) {
        const QRegularExpressionMatch match = named.match(nameFilter.trimmed());
        const QString patterns = match.hasMatch() ? match.captured(2) : nameFilter;
        PortalFileFilter filter{match.hasMatch() ? match.captured(1).trimmed() : QString(), {}};
        for (const QString& pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            filter.globs.append({0, pattern});
        if (filter.name.isEmpty())
            filter.name = patterns.trimmed();
        if (!filter.globs.isEmpty())
            filters.append(filter);
    }
    return filters;
}

} // namespace pinwell::platform
