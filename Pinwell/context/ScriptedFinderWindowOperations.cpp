#include "Pinwell/context/ScriptedFinderWindowOperations.h"

#include "Pinwell/model/FinderPlaces.h"

namespace pinwell {

QCoro::Task<qint32> ScriptedFinderWindowOperations::permission(bool askUser)
{
    switch (co_await m_runner.automationPermission(finderBundleIdentifier(), askUser)) {
    case platform::AutomationPermission::granted:
        co_return permitted;
    case platform::AutomationPermission::notPermitted:
        co_return notPermitted;
    case platform::AutomationPermission::consentRequired:
        co_return consentRequired;
    case platform::AutomationPermission::unavailable:
        break;
    }
    co_return unavailableStatus;
}

QCoro::Task<std::optional<QStringList>> ScriptedFinderWindowOperations::execute()
{
    platform::ScriptRequest request;
    request.kind = platform::ScriptKind::finderFrontWindow;
    request.applicationIdentifier = finderBundleIdentifier();
    const auto reply = co_await m_runner.run(request);
    if (!reply || reply.value().size() != 8)
        co_return std::nullopt;
    co_return reply.value();
}

QCoro::Task<std::optional<FinderSelectedItemContext>>
ScriptedFinderWindowOperations::readItem(FinderWindowSnapshot snapshot)
{
    co_return AppleEventFinderFolderReader::readSelectedItem(m_files, snapshot);
}

} // namespace pinwell
