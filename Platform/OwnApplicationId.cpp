#include "OwnApplicationId.h"

#include <QGuiApplication>

namespace pinwell::platform {

std::optional<QString> ownApplicationId()
{
    const QString id = QGuiApplication::desktopFileName();
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

} // namespace pinwell::platform
