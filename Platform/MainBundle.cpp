#include "MainBundle.h"

#include <QGuiApplication>

namespace pinwell::platform {

std::optional<QString> mainBundleIdentifier()
{
    const QString id = QGuiApplication::desktopFileName();
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

} // namespace pinwell::platform
