#include "Platform/linux/DesktopFileChooser.h"

namespace pinwell::platform {

DesktopFileChooser::DesktopFileChooser(QDBusConnection bus) : m_portal(std::move(bus))
{
}

QCoro::Task<bool> DesktopFileChooser::offers(FileChooserRequest request)
{
    const bool portal = co_await m_portal.offers(request);
    if (portal)
        co_return true;
    const bool theme = co_await m_theme.offers(request);
    co_return theme;
}

QCoro::Task<std::optional<QList<QUrl>>> DesktopFileChooser::choose(FileChooserRequest request)
{
    const bool portal = co_await m_portal.offers(request);
    if (portal) {
        std::optional<QList<QUrl>> chosen = co_await m_portal.choose(request);
        co_return chosen;
    }
    std::optional<QList<QUrl>> chosen = co_await m_theme.choose(request);
    co_return chosen;
}

} // namespace pinwell::platform
