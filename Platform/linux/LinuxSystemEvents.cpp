#include "Platform/linux/LinuxSystemEvents.h"

#include "Platform/linux/DBusNameOwner.h"
#include "Platform/linux/SystemSignalReceiver.h"
#include "Platform/linux/TimeZoneMonitor.h"
#include "Platform/linux/WallClockMonitor.h"
#include "Platform/linux/X11IdleTime.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>
#include <unistd.h>

namespace pinwell::platform {

namespace {

constexpr int busCallTimeoutMs = 250;

const QString loginService = QStringLiteral("org.freedesktop.login1");
const QString loginPath = QStringLiteral("/org/freedesktop/login1");
const QString loginManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString loginSession = QStringLiteral("org.freedesktop.login1.Session");
const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString timeDatePath = QStringLiteral("/org/freedesktop/timedate1");
const QString timeDatePropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

} // namespace

struct LinuxSystemEvents::Private {
    explicit Private(LinuxSystemEvents* q, const Options& options)
        : idle(options.display), receiver(new SystemSignalReceiver(q))
    {
        receiver->zone = new TimeZoneMonitor({options.zoneFiles, {}}, receiver);
        QObject::connect(receiver->zone, &TimeZoneMonitor::changed, q,
                         &SystemEvents::timeZoneChanged);
        QObject::connect(new WallClockMonitor(receiver), &WallClockMonitor::changed, q,
                         &SystemEvents::clockChanged);
        idle.watchScreenSaverEnd([q] { emit q->screensDidWake(); });
        watchSystemBus();
        watchSessionBus();
    }

    void watchSystemBus();
    void watchSessionBus();
    void findSession(QDBusConnection bus);

    X11IdleTime idle;
    SystemSignalReceiver* receiver;
};

void LinuxSystemEvents::Private::watchSystemBus()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    receiver->login = new DBusNameOwner(bus, loginService, receiver);
    if (!bus.isConnected())
        return;
    // An empty service name: the signal's sender is checked against the name's owner instead,
    // which the bus reports without a blocking call.
    bus.connect({}, loginPath, loginManager, QStringLiteral("PrepareForSleep"), receiver,
                SLOT(prepareForSleep(bool, QDBusMessage)));
    bus.connect({}, timeDatePath, timeDatePropertiesInterface, QStringLiteral("PropertiesChanged"),
                receiver, SLOT(timeDatePropertiesChanged(QString, QVariantMap, QStringList)));
    findSession(bus);
}

// The session object of this process: from $XDG_SESSION_ID when set, otherwise from the process.
void LinuxSystemEvents::Private::findSession(QDBusConnection bus)
{
    const QByteArray sessionId = qgetenv("XDG_SESSION_ID");
    QDBusMessage ask = QDBusMessage::createMethodCall(
        loginService, loginPath, loginManager,
        sessionId.isEmpty() ? QStringLiteral("GetSessionByPID") : QStringLiteral("GetSession"));
    if (sessionId.isEmpty())
        ask << quint32(::getpid());
    else
        ask << QString::fromUtf8(sessionId);
    auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(ask, busCallTimeoutMs), receiver);
    SystemSignalReceiver* target = receiver;
    QObject::connect(pending, &QDBusPendingCallWatcher::finished, receiver,
                     [bus, target](QDBusPendingCallWatcher* call) mutable {
                         call->deleteLater();
                         const QDBusPendingReply<QDBusObjectPath> reply = *call;
                         if (!reply.isValid())
                             return;
                         const QString path = reply.value().path();
                         bus.connect({}, path, loginSession, QStringLiteral("Lock"), target,
                                     SLOT(sessionLock(QDBusMessage)));
                         bus.connect({}, path, loginSession, QStringLiteral("Unlock"), target,
                                     SLOT(sessionUnlock(QDBusMessage)));
                     });
}

void LinuxSystemEvents::Private::watchSessionBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    receiver->screenSaver = new DBusNameOwner(bus, screenSaverService, receiver);
    if (!bus.isConnected())
        return;
    bus.connect({}, screenSaverPath, screenSaverService, QStringLiteral("ActiveChanged"), receiver,
                SLOT(screenSaverActiveChanged(bool, QDBusMessage)));
}

LinuxSystemEvents::LinuxSystemEvents(QObject* parent) : LinuxSystemEvents(Options{}, parent)
{
}

LinuxSystemEvents::LinuxSystemEvents(Options options, QObject* parent)
    : SystemEvents(parent), d(std::make_unique<Private>(this, options))
{
}

LinuxSystemEvents::~LinuxSystemEvents() = default;

std::optional<double> LinuxSystemEvents::idleSeconds() const
{
    return d->idle.idleSeconds();
}

} // namespace pinwell::platform
