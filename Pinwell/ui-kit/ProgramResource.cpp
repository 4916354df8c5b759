/*
 * Builds two candidate paths and returns the first that names an existing file.
 */
#include "Pinwell/ui-kit/ProgramResource.h"

#include <QFileInfo>

namespace pinwell {

std::optional<QString> programResource(const QString& subfolder, const QString& name,
                                       const QString& extension, const QString& root)
{
    const QString file = name + QLatin1Char('.') + extension;
    // Order matters: ":/icons/link.svg" wins over ":/link.svg" when both exist. A folder of that
    // name is passed over.
    for (const QString& candidate : {root + QLatin1Char('/') + subfolder + QLatin1Char('/') + file,
                                     root + QLatin1Char('/') + file}) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return std::nullopt;
}

} // namespace pinwell
