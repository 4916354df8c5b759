#include "Pinwell/context/ScriptedFileManagerWindowOperations.h"

#include "Pinwell/model/FileManagerPlaces.h"

namespace pinwell {

QCoro::Task<qint32> ScriptedFileManagerWindowOperations::permission(bool askUser)
{
    switch (co_await m_runner.automationPermission(fileManagerApplicationId(), askUser)) {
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

QCoro::Task<std::optional<QStringList>> ScriptedFileManagerWindowOperations::execute()
{
    platform::ScriptRequest request;
    request.kind = platform::ScriptKind::fileManagerFrontWindow;
    request.applicationIdentifier = fileManagerApplicationId();
    const auto reply = co_await m_runner.run(request);
    if (!reply || reply.value().size() != 8)
        co_return std::nullopt;
    co_return reply.value();
}

QCoro::Task<std::optional<FileManagerSelectedItemContext>>
ScriptedFileManagerWindowOperations::readItem(FileManagerWindowSnapshot snapshot)
{
    co_return AppleEventFileManagerFolderReader::readSelectedItem(m_files, snapshot);
}

} // namespace pinwell
