#include "Platform/linux/FreedesktopFileManager.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <qcoro/qcorodbuspendingcall.h>

namespace pinwell::platform {

FreedesktopFileManager::FreedesktopFileManager(QDBusConnection bus) : m_bus(std::move(bus))
{
}

QCoro::Task<bool> FreedesktopFileManager::showItems(const QList<QUrl>& items)
{
    if (!m_bus.isConnected())
        co_return false;
    QStringList uris;
    for (const QUrl& item : items)
        uris.append(item.toString(QUrl::FullyEncoded));
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1",
                                                       "/org/freedesktop/FileManager1",
                                                       "org.freedesktop.FileManager1", "ShowItems");
    call << uris << QString();
    const QDBusPendingCall pending = m_bus.asyncCall(call, timeoutMs);
    const QDBusMessage reply = co_await pending;
    co_return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace pinwell::platform
