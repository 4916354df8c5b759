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

bool claimSingleInstance(platform::SingleInstance& instance, AppDelegate& delegate,
                         const QList<QUrl>& launchURLs)
{
    if (instance.claim(launchURLs) == platform::InstanceClaim::handedOver)
        return false;
    delegate.openURLs(launchURLs);
    instance.urlsReceived = [&delegate](const QList<QUrl>& urls) { delegate.openURLs(urls); };
    instance.activationRequested = [&delegate] { delegate.bringForward(); };
    return true;
}

} // namespace pinwell
