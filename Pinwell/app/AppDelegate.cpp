#include "AppDelegate.h"

#include "Platform/SingleInstance.h"

namespace pinwell {

AppDelegate::AppDelegate(CoordinatorFactory makeCoordinator)
    : m_makeCoordinator(std::move(makeCoordinator))
{
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::start()
{
    if (m_coordinator || !m_makeCoordinator)
        return;
    m_coordinator = m_makeCoordinator();
    m_coordinator->start();
    const QList<QUrl> pending = std::exchange(m_pendingLinks, {});
    for (const QUrl& url : pending)
        m_coordinator->handleURL(url);
    if (std::exchange(m_pendingBringForward, false))
        m_coordinator->bringForward();
}

void AppDelegate::openURLs(const QList<QUrl>& urls)
{
    if (!m_coordinator) {
        m_pendingLinks.append(urls);
        return;
    }
    for (const QUrl& url : urls)
        m_coordinator->handleURL(url);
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
                                    const QList<QUrl>& launchURLs)
{
    platform::Claim claim = instance.claim(launchURLs);
    if (claim.outcome == platform::InstanceClaim::handedOver ||
        claim.outcome == platform::InstanceClaim::unanswered)
        return claim;
    delegate.openURLs(launchURLs);
    instance.refusalsOf = [&delegate](const QList<QUrl>& urls) {
        return delegate.refusalsOf(urls);
    };
    instance.urlsReceived = [&delegate](const QList<QUrl>& urls) { delegate.openURLs(urls); };
    instance.activationRequested = [&delegate] { delegate.bringForward(); };
    return claim;
}

} // namespace pinwell
