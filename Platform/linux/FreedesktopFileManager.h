#pragma once

#include "Platform/FileManager.h"

#include <QDBusConnection>

namespace pinwell::platform {

// org.freedesktop.FileManager1.ShowItems on the session bus, answered within `timeoutMs`.
class FreedesktopFileManager final : public FileManager {
public:
    static constexpr int timeoutMs = 3000;

    explicit FreedesktopFileManager(QDBusConnection bus = QDBusConnection::sessionBus());
    QCoro::Task<bool> showItems(const QList<QUrl>& items) override;

private:
    QDBusConnection m_bus;
};

} // namespace pinwell::platform
