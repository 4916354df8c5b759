/*
 * Holds the coordinator and stands between it and the URL commands reaching the program. Commands
 * that come before start() are queued with their identities and callbacks, then handed over in
 * order; later ones go straight through. claimSingleInstance settles whether this process runs at
 * all, then feeds the delegate its launch links and connects it to requests from later processes.
 */
#include "AppDelegate.h"

#include "Platform/SingleInstance.h"

#include <algorithm>

namespace pinwell {

AppDelegate::AppDelegate(CoordinatorFactory makeCoordinator)
    : m_makeCoordinator(std::move(makeCoordinator))
{
}

// The coordinator goes first: what it still settles on its way out is recorded here.
AppDelegate::~AppDelegate()
{
    // The launch callbacks write to m_unsettledLaunchLinks, which is declared after the
    // coordinator and would otherwise be destroyed before it.
    m_coordinator.reset();
}

void AppDelegate::start()
{
    if (m_coordinator || !m_makeCoordinator)
        return;
    m_coordinator = m_makeCoordinator();
    m_coordinator->start();
    // The answer is queued, so it runs after the pending links below have been handed over and
    // after anything the coordinator itself queued while starting.
    if (m_launchAnswered) {
        QMetaObject::invokeMethod(
            this,
            [this, answered = std::exchange(m_launchAnswered, {})] {
                answered(refusalsOf(m_launchLinks));
            },
            Qt::QueuedConnection);
    }
    // The queue is emptied before the loop. A link that arrives during it goes directly to the
    // coordinator, which already exists.
    const QList<PendingLink> pending = std::exchange(m_pendingLinks, {});
    for (const PendingLink& link : pending)
        m_coordinator->handleURL(link.url, link.identity, link.settled);
    if (std::exchange(m_pendingBringForward, false))
        m_coordinator->bringForward();
}

void AppDelegate::open(const QUrl& url, const QUuid& identity,
                       std::function<void(const QString&)> settled)
{
    if (m_coordinator)
        m_coordinator->handleURL(url, identity, std::move(settled));
    else
        m_pendingLinks.append({url, identity, std::move(settled)});
}

QList<QUrl> AppDelegate::pendingLinks() const
{
    QList<QUrl> urls;
    for (const PendingLink& link : m_pendingLinks)
        urls.append(link.url);
    return urls;
}

void AppDelegate::openURLs(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls)
        open(url, {}, {});
}

// Must come before start(), since that is where the answer is queued.
void AppDelegate::openLaunchURLs(const QList<QUrl>& urls, const QList<QUuid>& identities,
                                 std::function<void(const QStringList&)> answered)
{
    m_launchLinks = urls;
    m_launchAnswered = std::move(answered);
    for (qsizetype i = 0; i < urls.size(); ++i) {
        // Inserted before open(), because a coordinator may settle the command within that call;
        // the removal would otherwise come too early and the entry would remain.
        m_unsettledLaunchLinks.insert(i);
        open(urls[i], identities.value(i),
             [this, i](const QString&) { m_unsettledLaunchLinks.remove(i); });
    }
}

QList<qsizetype> AppDelegate::unsettledLaunchCommands() const
{
    QList<qsizetype> unsettled(m_unsettledLaunchLinks.begin(), m_unsettledLaunchLinks.end());
    // A QSet has no fixed order, so the places are sorted to give launch order.
    std::sort(unsettled.begin(), unsettled.end());
    return unsettled;
}

void AppDelegate::finish()
{
    m_coordinator.reset();
}

// The callbacks share one record, which lives until the last of them is released. With three URLs,
// left goes 3, 2, 1, 0, and settled runs once at 0 with the reasons in URL order, whatever order
// they finished in. Each callback must therefore run exactly once.
void AppDelegate::openURLs(const QList<QUrl>& urls, const QList<QUuid>& identities,
                           platform::SingleInstance::Settled settled)
{
    struct Outcomes {
        QStringList reasons;
        qsizetype left = 0;
        platform::SingleInstance::Settled settled;
    };
    auto outcomes =
        std::make_shared<Outcomes>(Outcomes{QStringList(urls.size()), urls.size(), settled});
    for (qsizetype i = 0; i < urls.size(); ++i) {
        // value(i) gives a null identity when the list is shorter than the URLs.
        open(urls[i], identities.value(i), [outcomes, i](const QString& reason) {
            outcomes->reasons[i] = reason;
            if (--outcomes->left == 0)
                outcomes->settled(outcomes->reasons);
        });
    }
}

QStringList AppDelegate::refusalsOf(const QList<QUrl>& urls) const
{
    QStringList refusals;
    for (const QUrl& url : urls)
        refusals.append(m_coordinator ? m_coordinator->refusalOf(url) : QString());
    return refusals;
}

void AppDelegate::bringForward()
{
    if (m_coordinator)
        m_coordinator->bringForward();
    else
        m_pendingBringForward = true;
}

void AppDelegate::stop()
{
    if (m_coordinator)
        m_coordinator->stop();
}

platform::Claim claimSingleInstance(platform::SingleInstance& instance, AppDelegate& delegate,
                                    const QList<QUrl>& launchURLs,
                                    std::function<void(const QStringList&)> launchAnswered,
                                    QList<QUuid> identities)
{
    // Filled up before the claim, so that the running instance and this process see the same
    // identities. Two URLs with one identity get one fresh one.
    while (identities.size() < launchURLs.size())
        identities.append(QUuid::createUuid());
    platform::Claim claim = instance.claim(launchURLs, identities);
    // Nothing has been given to the delegate yet, so the ending process performs no command
    // itself.
    if (claim.outcome == platform::InstanceClaim::handedOver ||
        claim.outcome == platform::InstanceClaim::unanswered)
        return claim;
    // The launch links enter the delegate before the handlers are set, which keeps them ahead of
    // later arrivals. The handlers hold the delegate by reference, so it must outlive their use.
    delegate.openLaunchURLs(launchURLs, identities, std::move(launchAnswered));
    instance.refusalsOf = [&delegate](const QList<QUrl>& urls) {
        return delegate.refusalsOf(urls);
    };
    instance.urlsReceived = [&delegate](const QList<QUrl>& urls) { delegate.openURLs(urls); };
    instance.urlsReceivedToSettle = [&delegate](const QList<QUrl>& urls,
                                                const QList<QUuid>& identities,
                                                platform::SingleInstance::Settled settled) {
        delegate.openURLs(urls, identities, std::move(settled));
    };
    instance.activationRequested = [&delegate] { delegate.bringForward(); };
    return claim;
}

} // namespace pinwell
