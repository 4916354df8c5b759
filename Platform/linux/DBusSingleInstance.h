#pragma once

#include "Platform/Clock.h"
#include "Platform/SingleInstance.h"

#include <QDBusConnection>
#include <chrono>
#include <memory>
#include <utility>

namespace pinwell::platform {

// The single instance over the session bus: the primary owns the well-known name
// "org.pinwell.Pinwell" and serves `OpenURLs(as urls, t deadline, as identities) -> as refusals`
// on "/org/pinwell/Pinwell"; a later process calls it with its URLs and ends. The answer holds, for
// each URL sent, why it was not carried out, or an empty text once it was.
//
// The deadline is the moment, in nanoseconds of the machine's monotonic clock (shared by every
// process), until which the sender waits for the answer. The primary takes no hand-over that
// reaches its main thread later (it was stopped or busy meanwhile) and answers that it came too
// late, and the sender waits a little longer than its deadline: so a process that gave up and
// said the command did not run is never contradicted by the command running afterwards. While the
// name has an owner, a sender whose hand-over was not taken asks again, with a longer deadline
// each time, up to `handOverAttempts` times: a loaded machine is slow, not gone.
//
// Each URL carries an identity of its sender's (a UUID). The primary keeps what it answered for
// the hand-overs it took: one sent again (its sender did not hear the answer in time) is answered
// with that answer, or waits for it, and is never carried out twice. A hand-over is answered
// `notYetCarriedOutError` as soon as it is taken, before it is carried out, and so is a repeat
// still not carried out by its deadline; its sender asks again until it is. A sender whose running
// copy ended before answering becomes the running copy itself and performs its URLs under the same
// identities, so that a note stored already is known as such. A call without identities (an earlier
// version of the program) is answered at its deadline with what was known, as that version expects.
class DBusSingleInstance final : public SingleInstance {
public:
    static constexpr auto serviceName = "org.pinwell.Pinwell";
    static constexpr auto objectPath = "/org/pinwell/Pinwell";
    static constexpr auto interfaceName = "org.pinwell.Pinwell.Instance";
    static constexpr auto methodName = "OpenURLs";
    static constexpr auto tooLateError = "org.pinwell.Pinwell.Error.TooLate";
    static constexpr auto notYetCarriedOutError = "org.pinwell.Pinwell.Error.NotYetCarriedOut";
    // How much longer than its deadline a sender waits for the answer.
    static constexpr std::chrono::milliseconds answerGrace{1000};
    // How often a hand-over is tried while the primary owns the name: with `timeout`, then twice
    // and four times as long.
    static constexpr int handOverAttempts = 3;
    // How long a sender keeps asking about a hand-over that was taken and is not yet carried
    // out; past that it ends as one whose commands were taken, and the program tells the rest.
    static constexpr std::chrono::seconds carryingOutWait{30};
    // How often a start tries to own the name or hand over to the instance that owns it, when
    // each instance it calls has ended and another owns the name by then.
    static constexpr int claimAttempts = 10;
    // How many hand-overs the primary remembers its answers for.
    static constexpr qsizetype rememberedHandOvers = 1024;

    // `timeout` bounds each call to the bus and is the time the primary has to take a hand-over
    // at the first attempt.
    explicit DBusSingleInstance(const Clock& clock,
                                QDBusConnection connection = QDBusConnection::sessionBus(),
                                std::chrono::milliseconds timeout = std::chrono::seconds(1));
    ~DBusSingleInstance() override;

    using SingleInstance::claim;
    Claim claim(const QList<QUrl>& urls, const QList<QUuid>& identities) override;
    Claim handOverToRunning(const QList<QUrl>& urls, const QList<QUuid>& identities) override;

    class Receiver;

private:
    enum class HandOver { delivered, notYetCarriedOut, noInstance, notTaken };
    struct Answer {
        HandOver result = HandOver::notTaken;
        QStringList refusals; // with delivered: one per text sent
    };

    // The URLs as sent, with their identities as sent.
    static std::pair<QStringList, QStringList> handedOverTexts(const QList<QUrl>& urls,
                                                               const QList<QUuid>& identities);
    // Whether this process now owns the name, another does, or the bus refused it.
    enum class Registration { registered, ownedElsewhere, refused };
    Registration becomePrimary();
    bool instanceRuns() const;
    // handedOver, unanswered, or unavailable when no instance owns the name any more.
    Claim handOver(const QStringList& texts, const QStringList& identities);
    Answer send(const QStringList& texts, const QStringList& identities,
                std::chrono::milliseconds timeout);

    const Clock& m_clock;
    QDBusConnection m_connection;
    std::chrono::milliseconds m_timeout;
    std::unique_ptr<Receiver> m_receiver;
    // The running copy is of an earlier version, which takes no identities.
    bool m_withoutIdentities = false;
};

} // namespace pinwell::platform
