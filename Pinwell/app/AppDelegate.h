#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <memory>

#include "Platform/SingleInstance.h"

namespace pinwell {

// What the delegate asks of the coordinator it creates.
class Coordinating {
public:
    virtual ~Coordinating() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void handleURL(const QUrl& url) = 0;
    // handleURL, then `settled` (when set) with why the command was not carried out (English), or
    // an empty text, once it has been: a note saved or refused. `identity` stays with the command
    // however often it is sent (null when it has none): a note is stored under it, once.
    virtual void handleURL(const QUrl& url, const QUuid& identity,
                           std::function<void(const QString&)> settled)
    {
        Q_UNUSED(identity);
        handleURL(url);
        if (settled)
            settled({});
    }
    // Why `url`, a command sent by another process, cannot be carried out at all (it names a
    // cue the program does not hold), in English; an empty text when it can. Asked before
    // handleURL, so that the sender can say so too.
    virtual QString refusalOf(const QUrl&) const { return {}; }
    // A later start of the program without URLs.
    virtual void bringForward() = 0;
};

// Receives the program's life-cycle messages: creates and starts the one coordinator once the
// event loop runs, routes URL commands to it (holding back those that arrive earlier) and
// performs the short shut-down when the program ends.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    using CoordinatorFactory = std::function<std::unique_ptr<Coordinating>()>;

    explicit AppDelegate(CoordinatorFactory makeCoordinator);
    ~AppDelegate() override;

    // Creates and starts the coordinator, then performs the URLs that came before, in their
    // order. Once.
    void start();
    void openURLs(const QList<QUrl>& urls);
    // The same, each with its identity, and `settled` with the outcome of each once all are
    // carried out (those that came before the coordinator once it has carried them out).
    void openURLs(const QList<QUrl>& urls, const QList<QUuid>& identities,
                  platform::SingleInstance::Settled settled);
    // The commands this start of the program was given, with their identities, performed like
    // openURLs. Once the coordinator has started and what it opens at the start (getting started)
    // is showing, `answered` learns the coordinator's refusal of each, so that the start can tell
    // its own sender.
    void openLaunchURLs(const QList<QUrl>& urls, const QList<QUuid>& identities,
                        std::function<void(const QStringList&)> answered);
    // The coordinator's refusalOf for each URL; empty texts while there is no coordinator yet
    // (the URLs wait for it, which then tells of them itself).
    QStringList refusalsOf(const QList<QUrl>& urls) const;
    // A plain later start; before the coordinator exists it is remembered and served after the
    // URLs.
    void bringForward();
    // The program is about to end: the coordinator's short shut-down.
    void stop();
    // The commands this start was given that have not been carried out (a note not yet stored
    // nor refused), by their place among them.
    QList<qsizetype> unsettledLaunchCommands() const;
    // Ends the coordinator, and with it every write under way.
    void finish();
    bool shouldTerminateAfterLastWindowClosed() const { return false; }

    Coordinating* coordinator() const { return m_coordinator.get(); }
    QList<QUrl> pendingLinks() const;

private:
    // A command that came before the coordinator.
    struct PendingLink {
        QUrl url;
        QUuid identity;
        std::function<void(const QString&)> settled;
    };
    void open(const QUrl& url, const QUuid& identity, std::function<void(const QString&)> settled);

    CoordinatorFactory m_makeCoordinator;
    std::unique_ptr<Coordinating> m_coordinator;
    QList<PendingLink> m_pendingLinks;
    QList<QUrl> m_launchLinks;
    QSet<qsizetype> m_unsettledLaunchLinks;
    std::function<void(const QStringList&)> m_launchAnswered;
    bool m_pendingBringForward = false;
};

// Claims the program's single instance with the URLs this process was started with, each with its
// identity (`identities`; fresh ones when none are given). When a running instance took them
// (handedOver) or did not answer (unanswered), this process is to end; otherwise those URLs, and
// then the ones later processes hand over, go to the delegate in arrival order with their
// identities, later plain starts bring the program forward, and senders learn of URLs the program
// refuses.
platform::Claim claimSingleInstance(platform::SingleInstance& instance, AppDelegate& delegate,
                                    const QList<QUrl>& launchURLs,
                                    std::function<void(const QStringList&)> launchAnswered = {},
                                    QList<QUuid> identities = {});

} // namespace pinwell
