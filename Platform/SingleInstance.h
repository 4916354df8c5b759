#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariantList>
#include <functional>
#include <optional>

namespace pinwell::platform {

// What a process became when it claimed the program.
enum class InstanceClaim {
    primary,    // this process is the one instance; later processes hand it their URLs
    handedOver, // an instance already runs and took this process's URLs: this process ends
    // An instance runs (it owns the name) but did not take the URLs, asked again and again (or
    // each one asked ended before it answered, another owning the name by then): this process
    // ends too, saying that they were not carried out; it never runs beside it.
    unanswered,
    unavailable // none of these (no session bus): run on its own
};

struct Claim {
    InstanceClaim outcome = InstanceClaim::unavailable;
    // The running instance's answer for each URL it took, in order: why it cannot carry it out
    // (English), or an empty text. With handedOver one for every URL; with unanswered, the URLs
    // past the last answer were not taken.
    QStringList refusals;
    bool operator==(const Claim&) const = default;
};

// Keeps the program to one running instance. A later process hands its URL commands to the
// first one and ends.
class SingleInstance {
public:
    virtual ~SingleInstance() = default;

    // Makes this process the program's instance, or hands `urls` to the instance that already
    // runs. Returns within a bounded time even when that instance is hung. Each URL goes with its
    // identity (`identities`, one per URL), the same however often it is handed over: the
    // instance answers a repeat with its first answer instead of carrying it out again, and a
    // process that becomes the instance itself performs its URLs under the same identities.
    virtual Claim claim(const QList<QUrl>& urls, const QList<QUuid>& identities) = 0;
    // The same, with an identity of its own for each URL.
    Claim claim(const QList<QUrl>& urls);
    // Only the hand-over of `claim`, to an instance that runs already: handedOver or unanswered
    // as there, unavailable when none runs (this process may then claim the program). A start
    // asks this first, before it builds anything it would need only as the instance.
    virtual Claim handOverToRunning(const QList<QUrl>& urls, const QList<QUuid>& identities) = 0;

    // Set by the owner; called on the main thread with the URLs of each hand-over the primary
    // accepts, before urlsReceived: for each, why the program cannot carry it out (English), or
    // an empty text. The answer goes back to the process that handed them over.
    std::function<QStringList(const QList<QUrl>&)> refusalsOf;
    // Set by the owner; called on the main thread with the URLs of each hand-over the primary
    // accepts, in the order they were sent.
    std::function<void(const QList<QUrl>&)> urlsReceived;
    // The outcome of each URL of a hand-over once it was carried out: why it was not (English),
    // or an empty text.
    using Settled = std::function<void(const QStringList&)>;
    // Set by the owner in place of urlsReceived when it can tell how its URLs end: it calls
    // `settled` once, when they have. The sender's answer waits for that while the sender waits.
    // Each URL comes with its identity (null for a sender that gave none).
    std::function<void(const QList<QUrl>&, const QList<QUuid>&, Settled settled)>
        urlsReceivedToSettle;
    // Set by the owner; called on the main thread when a later process was started without
    // URLs (from the application menu, say): the person wants the running program in front.
    // A hand-over whose URLs were all refused does not count.
    std::function<void()> activationRequested;

protected:
    // A hand-over of `texts` (at most maxHandedOverURLs) on the primary, on the main thread, in
    // two steps: the answer for the sender, one text per text (what refusalsOf says of each URL
    // among them; an empty text for the others); then the URLs delivered to urlsReceived, or a
    // plain start to activationRequested. `settled` learns the outcome of each text once the
    // owner has carried them out (empty texts at once when it does not tell). `identities` holds
    // one identity per text, or none.
    QStringList answerHandOver(const QStringList& texts) const;
    void deliverHandOver(const QStringList& texts, const QList<QUuid>& identities = {},
                         Settled settled = {}) const;
};

inline constexpr qsizetype maxHandedOverURLs = 32;             // per hand-over
inline constexpr qsizetype maxHandedOverURLBytes = 256 * 1024; // per URL, UTF-8

// One handed-over string as a URL to deliver: a "pinwell:" URL of at most
// `maxHandedOverURLBytes`; none otherwise.
std::optional<QUrl> acceptHandedOverURL(const QString& text);

// The URLs a hand-over delivers, from the arguments it came with. The arguments come from
// another process: only one list of strings with at most `maxHandedOverURLs` items is taken
// (none otherwise), and of it only the strings that parse as "pinwell:" URLs of at most
// `maxHandedOverURLBytes`, in their order; the other items are dropped.
std::optional<QList<QUrl>> acceptHandedOverURLs(const QVariantList& arguments);

} // namespace pinwell::platform
