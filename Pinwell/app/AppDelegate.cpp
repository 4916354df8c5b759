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
    if (m_launchAnswered) {
        QMetaObject::invokeMethod(
            this,
            [this, answered = std::exchange(m_launchAnswered, {})] {
                answered(refusalsOf(m_launchLinks));
            },
            Qt::QueuedConnection);
    }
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

void AppDelegate::openLaunchURLs(const QList<QUrl>& urls,
                                 std::function<void(const QStringList&)> answered)
{
    m_launchLinks = urls;
    m_launchAnswered = std::move(answered);
    openURLs(urls);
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
                                    std::function<void(const QStringList&)> launchAnswered)
{
    platform::Claim claim = instance.claim(launchURLs);
    if (claim.outcome == platform::InstanceClaim::handedOver ||
        claim.outcome == platform::InstanceClaim::unanswered)
        return claim;
    delegate.openLaunchURLs(launchURLs, std::move(launchAnswered));
    instance.refusalsOf = [&delegate](const QList<QUrl>& urls) {
        return delegate.refusalsOf(urls);
    };
    instance.urlsReceived = [&delegate](const QList<QUrl>& urls) { delegate.openURLs(urls); };
    instance.activationRequested = [&delegate] { delegate.bringForward(); };
    return claim;
}

} // namespace pinwell
