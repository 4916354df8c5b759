/*
 * Asks the notification server for its counts and history over the session bus and tells it to
 * close what it shows. Each request is built by one helper and sent as a blocking call of at most
 * two seconds. A failed count gives no value, while a failed history read gives an empty list.
 */
#include "support/e2e/DunstNotifications.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>

namespace pinwell::e2e {

namespace {

constexpr int dunstCallTimeoutMs = 2000;

// Only builds the message; the caller sends it. The standard properties interface and dunst's own
// are reached at the same service and path.
QDBusMessage dunstCall(const QString& interface, const QString& method,
                       const QVariantList& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"), interface, method);
    message.setArguments(arguments);
    return message;
}

const QString controlInterface = QStringLiteral("org.dunstproject.cmd0");

} // namespace

std::optional<int> DunstNotifications::count(const char* property) const
{
    const QDBusMessage reply = m_bus.call(
        dunstCall(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                  {controlInterface, QString::fromLatin1(property)}),
        QDBus::Block, dunstCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    return reply.arguments().value(0).value<QDBusVariant>().variant().toInt();
}

QList<ShownNotification> DunstNotifications::history() const
{
    const QDBusMessage reply =
        m_bus.call(dunstCall(controlInterface, QStringLiteral("NotificationListHistory")),
                   QDBus::Block, dunstCallTimeoutMs);
    QList<ShownNotification> shown;
    if (reply.type() != QDBusMessage::ReplyMessage)
        return shown;
    const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        QVariantMap fields;
        // Each entry is a map from field name to variant; a missing field becomes an empty string,
        // or 0 for the id.
        list >> fields;
        shown.append({fields.value(QStringLiteral("appname")).toString(),
                      fields.value(QStringLiteral("summary")).toString(),
                      fields.value(QStringLiteral("body")).toString(),
                      fields.value(QStringLiteral("id")).toLongLong()});
    }
    list.endArray();
    return shown;
}

void DunstNotifications::closeAll() const
{
    // Waits for the reply although it is not used, so a history read that follows is sent after
    // dunst has answered.
    m_bus.call(dunstCall(controlInterface, QStringLiteral("NotificationCloseAll")), QDBus::Block,
               dunstCallTimeoutMs);
}

QList<ShownNotification> DunstNotifications::shownSoFar() const
{
    // Must come first, as the history holds closed notifications only. Afterwards the screen has
    // been cleared, which a later displayedCount() will reflect.
    closeAll();
    return history();
}

} // namespace pinwell::e2e
