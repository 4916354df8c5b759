#include "Platform/fake/FakeDesktop.h"

namespace pinwell::platform {

QList<DesktopApplication> FakeDesktopApplications::applications() const
{
    QList<DesktopApplication> visible;
    for (const DesktopApplication& app : installed) {
        if (!app.noDisplay)
            visible.append(app);
    }
    return visible;
}

std::optional<DesktopApplication>
FakeDesktopApplications::application(const QString& applicationId) const
{
    for (const DesktopApplication& app : installed) {
        if (app.isIdentifiedBy(applicationId))
            return app;
    }
    return std::nullopt;
}

std::optional<DesktopApplication>
FakeDesktopApplications::defaultApplication(const QString& mimeType) const
{
    const QString id = defaults.value(mimeType);
    for (const DesktopApplication& app : installed) {
        if (app.id == id)
            return app;
    }
    return std::nullopt;
}

std::optional<DesktopApplication>
FakeDesktopApplications::findApplication(const QString& identifier) const
{
    return application(identifier);
}

std::optional<DesktopApplication>
FakeDesktopApplications::applicationInEntry(const QString& filePath) const
{
    for (const DesktopApplication& app : installed) {
        if (app.filePath == filePath)
            return app;
    }
    return std::nullopt;
}

} // namespace pinwell::platform
