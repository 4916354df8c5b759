#include "DesktopReduceMotion.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace eavesly::detail {

namespace {

const char* const service = "org.freedesktop.portal.Desktop";
const char* const path = "/org/freedesktop/portal/desktop";
const char* const interface = "org.freedesktop.portal.Settings";
const char* const group = "org.gnome.desktop.interface";
const char* const key = "enable-animations";
constexpr int callTimeoutMs = 250;

// The portal wraps the value in one or two variants, depending on its version.
QVariant unwrap(QVariant value)
{
    for (int i = 0; i < 3 && value.canConvert<QDBusVariant>(); ++i)
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

std::optional<bool> reduceFrom(const QVariant& enableAnimations)
{
    const QVariant value = unwrap(enableAnimations);
    if (value.typeId() != QMetaType::Bool)
        return std::nullopt;
    return !value.toBool();
}

} // namespace

DesktopReduceMotion::DesktopReduceMotion()
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bus.connect(service, path, interface, "SettingChanged", this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    auto call = QDBusMessage::createMethodCall(service, path, interface, "Read");
    call << QString(group) << QString(key);
    const auto reply = bus.call(call, QDBus::Block, callTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        m_reduce = reduceFrom(reply.arguments().constFirst()).value_or(false);
}

bool DesktopReduceMotion::shouldReduceMotion() const
{
    return m_reduce;
}

void DesktopReduceMotion::onSettingChanged(const QString& changedGroup, const QString& changedKey,
                                           const QDBusVariant& value)
{
    if (changedGroup != group || changedKey != key)
        return;
    const bool reduce = reduceFrom(value.variant()).value_or(false);
    if (reduce == m_reduce)
        return;
    m_reduce = reduce;
    emit reduceMotionChanges().changed();
}

} // namespace eavesly::detail
