#pragma once

#include <QObject>

namespace pinwell::platform {

// The desktop's system tray: whether a tray host (a panel's notification area) is there to show
// the program's icon now, followed as hosts come and go (a panel that restarts or is closed).
// Main thread only.
class SystemTrayHost : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isAvailable() const = 0;

signals:
    void availabilityChanged(bool available);
};

} // namespace pinwell::platform
