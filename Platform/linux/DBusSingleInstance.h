#pragma once

#include "Platform/Clock.h"
#include "Platform/SingleInstance.h"

#include <QDBusConnection>
#include <chrono>
#include <memory>

namespace pinwell::platform {

// The single instance over the session bus: the primary owns the well-known name
// "org.pinwell.Pinwell" and serves `OpenURLs(as urls, t deadline) -> as refusals` on
// "/org/pinwell/Pinwell"; a later process calls it with its URLs and ends. The answer holds, for
// each URL sent, why the primary cannot carry it out, or an empty text.
//
// The deadline is the moment, in nanoseconds of the machine's monotonic clock (shared by every
// process), until which the sender waits for the answer. The primary performs no hand-over that
// reaches its main thread later (it was stopped or busy meanwhile) and answers that it came too
// late, and the sender waits a little longer than its deadline: so a process that gave up and
// said the command did not run is never contradicted by the command running afterwards. While the
// name has an owner, a sender whose hand-over was not taken asks again, with a longer deadline
// each time, up to `handOverAttempts` times: a loaded machine is slow, not gone.
class DBusSingleInstance final : public SingleInstance {
public:
    static constexpr auto serviceName = "org.pinwell.Pinwell";
    static constexpr auto objectPath = "/org/pinwell/Pinwell";
    static constexpr auto interfaceName = "org.pinwell.Pinwell.Instance";
    static constexpr auto methodName = "OpenURLs";
    static constexpr auto tooLateError = "org.pinwell.Pinwell.Error.TooLate";
    // How much longer than its deadline a sender waits for the answer.
    static constexpr std::chrono::milliseconds answerGrace{1000};
    // How often a hand-over is tried while the primary owns the name: with `timeout`, then twice
    // and four times as long.
    static constexpr int handOverAttempts = 3;

    // `timeout` bounds each call to the bus and is the time the primary has to take a hand-over
    // at the first attempt.
    explicit DBusSingleInstance(const Clock& clock,
                                QDBusConnection connection = QDBusConnection::sessionBus(),
                                std::chrono::milliseconds timeout = std::chrono::seconds(1));
    ~DBusSingleInstance() override;

    Claim claim(const QList<QUrl>& urls) override;

    class Receiver;

private:
    enum class HandOver { delivered, noInstance, notTaken };
    struct Answer {
        HandOver result = HandOver::notTaken;
        QStringList refusals; // with delivered: one per text sent
    };

    bool becomePrimary();
    bool instanceRuns() const;
    // handedOver, unanswered, or unavailable when no instance owns the name any more.
    Claim handOver(const QStringList& texts);
    Answer send(const QStringList& texts, std::chrono::milliseconds timeout);

    const Clock& m_clock;
    QDBusConnection m_connection;
    std::chrono::milliseconds m_timeout;
    std::unique_ptr<Receiver> m_receiver;
};

} // namespace pinwell::platform
