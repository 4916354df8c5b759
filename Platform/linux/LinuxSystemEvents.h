#pragma once

#include "Platform/SystemEvents.h"

#include <QByteArray>
#include <QStringList>
#include <memory>

namespace pinwell::platform {

// System events of a Linux desktop session:
// - sleep and wake: logind's PrepareForSleep signal on the system bus;
// - screen lock: the Lock and Unlock signals of this process's logind session, and the
//   screen saver's ActiveChanged signal (org.freedesktop.ScreenSaver) on the session bus; a
//   lock reported by both is reported once;
// - time-zone change: the time-date service's (org.freedesktop.timedate1) Timezone property and
//   the zone files, confirmed by reading the system zone again;
// - clock change: a timer the kernel cancels when the wall clock is set;
// - idle time, and the displays waking when the screen saver ends: the X display's screen-saver
//   extension.
// Signals are accepted only from the service that owns the name. Every bus call waits at most
// 250 ms and none blocks; a missing bus, service or display leaves that source silent.
class LinuxSystemEvents final : public SystemEvents {
    Q_OBJECT
public:
    struct Options {
        QByteArray display;    // empty: $DISPLAY
        QStringList zoneFiles; // empty: /etc/localtime and /etc/timezone
    };

    explicit LinuxSystemEvents(QObject* parent = nullptr);
    explicit LinuxSystemEvents(Options options, QObject* parent = nullptr);
    ~LinuxSystemEvents() override;

    std::optional<double> idleSeconds() const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace pinwell::platform
