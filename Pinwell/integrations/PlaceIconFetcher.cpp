#include "Pinwell/integrations/PlaceIconFetcher.h"

#include "Pinwell/integrations/OffThread.h"

namespace pinwell {

namespace {

std::optional<QByteArray> preparedIcon(QByteArray bytes)
{
    return LinkPreviewService::normalizedImageData(bytes, true);
}

std::optional<QUrl> checkedUrl(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || !LinkPreviewService::isSafePublicHost(url))
        return std::nullopt;
    return url;
}

} // namespace

QStringList PlaceIconFetcher::faviconHosts(const QString& host)
{
    QStringList hosts{host};
    const QStringList labels = host.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (labels.size() == 2) {
        hosts.append(QStringLiteral("www.") + host);
    } else if (labels.size() >= 3) {
        static const QStringList sharedSuffixes = {QStringLiteral("com"), QStringLiteral("co"),
                                                   QStringLiteral("net"), QStringLiteral("org"),
                                                   QStringLiteral("gov"), QStringLiteral("edu"),
                                                   QStringLiteral("ac")};
        if (!sharedSuffixes.contains(labels[labels.size() - 2])) {
            const QString parent = labels[labels.size() - 2] + QLatin1Char('.') + labels.last();
            hosts.append(parent);
            hosts.append(QStringLiteral("www.") + parent);
        }
    }
    return hosts;
}

QCoro::Task<std::optional<QByteArray>>
PlaceIconFetcher::fetchIcon(QString host, LinkPreviewCancellation cancellation) const
{
    // Copies: the fetcher may go away while this runs.
    const std::shared_ptr<const LinkPreviewFetching> previewService = preview;
    const ResourceLoader loader = load;

    if (const auto page = checkedUrl(QStringLiteral("https://") + host); page && previewService) {
        auto previewTask = previewService->fetchPreview(*page, cancellation);
        const auto content = co_await std::move(previewTask);
        if (content.isOk() && content.value().favicon)
            co_return std::optional<QByteArray>(content.value().favicon);
    }

    for (const QString& candidate : faviconHosts(host)) {
        if (cancellation.isCancelled() || !loader)
            continue;
        const auto url =
            checkedUrl(QStringLiteral("https://") + candidate + QStringLiteral("/favicon.ico"));
        if (!url)
            continue;
        auto loadTask = loader(*url, LinkPreviewService::iconLimit, true, cancellation);
        const ResourceResult loaded = co_await std::move(loadTask);
        if (loaded.isError() || cancellation.isCancelled())
            continue;
        const QByteArray bytes = loaded.value().data;
        auto prepareTask = runOffThread([bytes] { return preparedIcon(bytes); });
        const std::optional<QByteArray> icon = co_await std::move(prepareTask);
        if (icon)
            co_return icon;
    }
    co_return std::nullopt;
}

} // namespace pinwell
