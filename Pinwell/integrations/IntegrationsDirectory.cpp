#include "Pinwell/integrations/IntegrationsDirectory.h"

#include "Platform/AppFolders.h"

namespace pinwell {

std::optional<QString> integrationsDirectory()
{
    const QString support = platform::folders::applicationSupport();
    if (support.isEmpty())
        return std::nullopt;
    return support + QStringLiteral("/Integrations");
}

} // namespace pinwell
