/*
 * Supplies the compiled-in version and build number, and picks the line template that shows them.
 */
#include "Pinwell/settings/ProgramVersion.h"

namespace pinwell {

ProgramVersion ProgramVersion::current()
{
    const QString version = QString::fromUtf8(PINWELL_VERSION);
    return {version.isEmpty() ? QStringLiteral("Unavailable") : version,
            QString::fromUtf8(PINWELL_BUILD_NUMBER)};
}

QString ProgramVersion::lineTemplate(bool withVersionWord) const
{
    // This template has no {1}, as there is no build number to fill in.
    if (build.isEmpty())
        return withVersionWord ? QStringLiteral("Version {0} · Build unavailable")
                               : QStringLiteral("{0} · Build unavailable");
    return withVersionWord ? QStringLiteral("Version {0} · Build {1}")
                           : QStringLiteral("{0} · Build {1}");
}

} // namespace pinwell
