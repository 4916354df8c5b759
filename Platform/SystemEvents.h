#pragma once

#include <QObject>
#include <optional>

namespace pinwell::platform {

// What the session reports about the machine and the user around the program: sleep and wake,
// the screen locking and unlocking, a change of the system time zone, and how long the user has
// given no input. Signals are emitted on the main thread as the system reports each change; a
// session that cannot report something simply never emits it.
class SystemEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Seconds since the user's last keyboard or pointer input; none when the session cannot
    // tell. Answers at once (at most one short round trip to the display server).
    virtual std::optional<double> idleSeconds() const = 0;

signals:
    // The machine is about to sleep.
    void willSleep();
    // The machine woke from sleep.
    void didWake();
    // The displays came back on after the screen saver blanked them or powered them down.
    void screensDidWake();
    void screenLocked();
    void screenUnlocked();
    // The system time zone changed; local times already follow the new zone.
    void timeZoneChanged();
    // The wall clock was set (by the user or by a jump of time synchronisation).
    void clockChanged();
};

} // namespace pinwell::platform
