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

void AppDelegate::openURLs(const QList<QUrl>& urls, platform::SingleInstance::Settled settled)
{
    if (!m_coordinator) {
        openURLs(urls);
        settled(QStringList(urls.size()));
        return;
    }
    struct Outcomes {
        QStringList reasons;
        qsizetype left = 0;
        platform::SingleInstance::Settled settled;
    };
    auto outcomes =
        std::make_shared<Outcomes>(Outcomes{QStringList(urls.size()), urls.size(), settled});
    for (qsizetype i = 0; i < urls.size(); ++i) {
        m_coordinator->handleURL(urls[i], [outcomes, i](const QString& reason) {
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
    instance.urlsReceivedToSettle = [&delegate](const QList<QUrl>& urls,
                                                platform::SingleInstance::Settled settled) {
        delegate.openURLs(urls, std::move(settled));
    };
    instance.activationRequested = [&delegate] { delegate.bringForward(); };
    return claim;
}

} // namespace pinwell
