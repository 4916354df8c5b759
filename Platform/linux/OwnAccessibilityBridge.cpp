#include "Platform/linux/OwnAccessibilityBridge.h"

#include "Platform/AccessibilitySwitch.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QtCore/private/qobject_p.h>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace pinwell::platform {

namespace {

// Qt's own connection to the accessibility bus, by the name Qt gives it.
const QString busConnectionName = QStringLiteral("a11y");

} // namespace

OwnAccessibilityBridge::OwnAccessibilityBridge(AccessibilitySwitch& accessibilitySwitch,
                                               QObject* parent)
    : QObject(parent)
{
    connect(&accessibilitySwitch, &AccessibilitySwitch::isOnChanged, this, [](bool on) {
        if (on)
            wake();
    });
}

bool OwnAccessibilityBridge::wake()
{
    if (QAccessible::isActive())
        return false;
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    auto* bridge = dynamic_cast<QObject*>(integration ? integration->accessibility() : nullptr);
    if (!bridge)
        return false;
    // Connected to the bus already (through the address the bus launcher leaves on the X root
    // window), Qt 6.4 told its bridge so before the bridge listened: it is told again.
    if (QDBusConnection(busConnectionName).isConnected())
        return QMetaObject::invokeMethod(bridge, "enabledChanged", Qt::DirectConnection,
                                         Q_ARG(bool, true));
    // Otherwise the bridge's connection reads the switch again (Qt 6.4 reads it only when the bus
    // launcher appears, later versions whenever it changes), connects and tells the bridge.
    bool asked = false;
    for (QObject* sender : QObjectPrivate::get(bridge)->senderList()) {
        for (const char* read : {"serviceRegistered", "checkEnabledState"}) {
            if (sender->metaObject()->indexOfMethod(QByteArray(read) + "()") >= 0)
                asked |= QMetaObject::invokeMethod(sender, read, Qt::DirectConnection);
        }
    }
    return asked;
}

} // namespace pinwell::platform
