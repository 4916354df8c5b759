#pragma once

#include "Platform/Clock.h"
#include "Platform/SingleInstance.h"

#include <QDBusConnection>
#include <chrono>
#include <memory>

namespace pinwell::platform {

// The single instance over the session bus: the primary owns the well-known name
// "org.pinwell.Pinwell" and serves `OpenURLs(as urls, t deadline)` on "/org/pinwell/Pinwell"; a
// later process calls it with its URLs and ends.
//
// The deadline is the moment, in nanoseconds of the machine's monotonic clock (shared by every
// process), until which the sender waits for the answer. The primary performs no hand-over that
// reaches it later (it was stopped or busy meanwhile), and the sender waits a little longer than
// its deadline: so a process that gave up and said the command did not run is never contradicted
// by the command running afterwards.
class DBusSingleInstance final : public SingleInstance {
public:
    static constexpr auto serviceName = "org.pinwell.Pinwell";
    static constexpr auto objectPath = "/org/pinwell/Pinwell";
    static constexpr auto interfaceName = "org.pinwell.Pinwell.Instance";
    static constexpr auto methodName = "OpenURLs";
    static constexpr auto tooLateError = "org.pinwell.Pinwell.Error.TooLate";
    // How much longer than its deadline a sender waits for the answer.
    static constexpr std::chrono::milliseconds answerGrace{1000};

    // `timeout` bounds each call to the bus and is the time the primary has to take a hand-over.
    explicit DBusSingleInstance(const Clock& clock,
                                QDBusConnection connection = QDBusConnection::sessionBus(),
                                std::chrono::milliseconds timeout = std::chrono::seconds(1));
    ~DBusSingleInstance() override;

    InstanceClaim claim(const QList<QUrl>& urls) override;

    class Receiver;

private:
    enum class HandOver { delivered, noInstance, failed };

    bool becomePrimary();
    HandOver handOver(const QList<QUrl>& urls);
    HandOver send(const QStringList& texts);

    const Clock& m_clock;
    QDBusConnection m_connection;
    std::chrono::milliseconds m_timeout;
    std::unique_ptr<Receiver> m_receiver;
};

} // namespace pinwell::platform
