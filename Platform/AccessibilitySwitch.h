#pragma once

#include <QObject>
#include <qcoro/qcorotask.h>

namespace pinwell::platform {

// The session's accessibility switch: while it is on, applications expose their accessibility
// trees, and applications started before it was turned on (browsers) expose theirs only after a
// restart. Nothing here blocks the calling thread: the value is read and set asynchronously, and
// changes made anywhere in the session (the desktop's settings, another program) are followed
// as they happen. Main thread only.
class AccessibilitySwitch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The switch as last read or reported; false until something answered, and false while the
    // session offers no switch at all.
    virtual bool isOn() const = 0;
    // Reads the switch now; answers the value read (false when the session does not answer) and
    // publishes it.
    virtual QCoro::Task<bool> read() = 0;
    // Turns the switch on for the session; answers whether it is on afterwards.
    virtual QCoro::Task<bool> turnOn() = 0;

signals:
    // The switch changed, by this program or by anyone else in the session.
    void isOnChanged(bool isOn);
};

} // namespace pinwell::platform
