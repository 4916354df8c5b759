#include "Pinwell/language-engine/LeaveItThereTarget.h"

#include "Pinwell/model/DocumentContext.h"
#include "Pinwell/model/FileManagerFolderContext.h"
#include "Pinwell/model/FileManagerPlaces.h"

namespace pinwell {

PinwellContext LeaveItThereTarget::context(const QDateTime& createdAt) const
{
    PinwellContext place;
    place.createdAt = createdAt;
    if (const auto* app = std::get_if<Application>(&value)) {
        place.applicationId = app->applicationId;
        place.applicationName = app->name;
    } else if (const auto* site = std::get_if<Website>(&value)) {
        place.windowTitle = site->domain;
        place.urlString = QStringLiteral("https://") + site->domain;
    } else if (const auto* folder = std::get_if<Folder>(&value)) {
        place.applicationId = fileManagerApplicationId();
        place.applicationName = QStringLiteral("File Manager");
        place.fileManagerFolder = FileManagerFolderContext::validated(folder->url, folder->name);
    } else if (const auto* file = std::get_if<File>(&value)) {
        place.applicationId = file->application.applicationId;
        place.applicationName = file->application.name;
        place.documentContext = DocumentContext{file->identity, file->name};
    }
    return place;
}

QString LeaveItThereTarget::name() const
{
    return std::visit(
        [](const auto& place) -> QString {
            using T = std::decay_t<decltype(place)>;
            if constexpr (std::is_same_v<T, Website>)
                return place.domain;
            else
                return place.name;
        },
        value);
}

} // namespace pinwell
