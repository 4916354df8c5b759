#pragma once

#include "Platform/SystemEvents.h"
#include "Platform/linux/DBusNameOwner.h"
#include "Platform/linux/TimeZoneMonitor.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace pinwell::platform {

// Receives the bus signals for the Linux system events and turns them into the events
// signals; the buses deliver them to slots named by their signatures. A lock reported twice
// (by the session and by the screen saver) is reported once.
class SystemSignalReceiver final : public QObject {
    Q_OBJECT
public:
    explicit SystemSignalReceiver(SystemEvents* events) : QObject(events), m_events(events) {}

    DBusNameOwner* login = nullptr;
    DBusNameOwner* screenSaver = nullptr;
    TimeZoneMonitor* zone = nullptr;

public slots:
    void prepareForSleep(bool sleeping, const QDBusMessage& message)
    {
        if (!login->sent(message))
            return;
        if (sleeping)
            emit m_events->willSleep();
        else
            emit m_events->didWake();
    }
    void sessionLock(const QDBusMessage& message)
    {
        if (login->sent(message))
            setLocked(true);
    }
    void sessionUnlock(const QDBusMessage& message)
    {
        if (login->sent(message))
            setLocked(false);
    }
    void screenSaverActiveChanged(bool active, const QDBusMessage& message)
    {
        if (screenSaver->sent(message))
            setLocked(active);
    }
    // Any sender may ask for a fresh look at the zone: a change is only reported when the
    // zone read from the system differs.
    void timeDatePropertiesChanged(const QString& interface, const QVariantMap& changed,
                                   const QStringList& invalidated)
    {
        if (interface == QLatin1String("org.freedesktop.timedate1") &&
            (changed.contains(QStringLiteral("Timezone")) ||
             invalidated.contains(QStringLiteral("Timezone"))))
            zone->recheck();
    }

private:
    void setLocked(bool locked)
    {
        if (locked == m_locked)
            return;
        m_locked = locked;
        if (locked)
            emit m_events->screenLocked();
        else
            emit m_events->screenUnlocked();
    }

    SystemEvents* m_events;
    bool m_locked = false;
};

} // namespace pinwell::platform
