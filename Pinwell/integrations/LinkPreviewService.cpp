#include "Pinwell/integrations/LinkPreviewService.h"

#include "Pinwell/integrations/LinkPreviewHTML.h"
#include "Pinwell/integrations/OffThread.h"

namespace pinwell {

namespace {

using platform::fail;
using platform::ok;

std::optional<QByteArray> preparedImage(QByteArray bytes, bool isIcon)
{
    return LinkPreviewService::normalizedImageData(bytes, isIcon);
}

std::optional<LinkPreviewHTML::Fields> readPage(QByteArray bytes)
{
    const auto text = LinkPreviewHTML::decodeText(bytes);
    if (!text)
        return std::nullopt;
    return LinkPreviewHTML::fields(*text);
}

// The absolute address of a page's image or icon, when it may be fetched.
std::optional<QUrl> resourceAddress(const std::optional<QString>& written, const QUrl& page,
                                    const LinkPreviewNetworkPolicy& policy)
{
    if (!written)
        return std::nullopt;
    const QUrl relative(*written);
    if (!relative.isValid())
        return std::nullopt;
    const QUrl absolute = page.resolved(relative);
    if (!absolute.isValid() || absolute.isRelative() || !policy.isAllowedURL(absolute))
        return std::nullopt;
    return absolute;
}

} // namespace

LinkPreviewService::LinkPreviewService(ResourceLoader loadResource, LinkPreviewNetworkPolicy policy)
    : m_loadResource(std::move(loadResource)), m_policy(std::move(policy))
{
    if (!m_loadResource) {
        const LinkPreviewNetworkPolicy fetchPolicy = m_policy;
        m_loadResource = [fetchPolicy](QUrl url, qint64 maxBytes, bool isImage,
                                       LinkPreviewCancellation cancellation) {
            return fetchResource(std::move(url), maxBytes, isImage, std::move(cancellation),
                                 fetchPolicy);
        };
    }
}

QCoro::Task<platform::Result<LinkPreviewContent, LinkPreviewError>>
LinkPreviewService::fetchPreview(QUrl url, LinkPreviewCancellation cancellation) const
{
    // Copies: the service may go away while the fetch runs.
    const ResourceLoader load = m_loadResource;
    const LinkPreviewNetworkPolicy policy = m_policy;
    if (!policy.isAllowedURL(url))
        co_return fail(LinkPreviewError::of(LinkPreviewFailure::unsafeURL));

    auto pageTask = load(url, pageLimit, false, cancellation);
    ResourceResult page = co_await std::move(pageTask);
    if (page.isError())
        co_return fail(page.error());
    if (cancellation.isCancelled())
        co_return fail(LinkPreviewError::cancelled());
    const FetchedResource pageResource = std::move(page).value();
    const QByteArray pageBytes = pageResource.data;
    auto readTask = runOffThread([pageBytes] { return readPage(pageBytes); });
    const std::optional<LinkPreviewHTML::Fields> fields = co_await std::move(readTask);
    if (cancellation.isCancelled())
        co_return fail(LinkPreviewError::cancelled());
    if (!fields)
        co_return fail(LinkPreviewError::of(LinkPreviewFailure::unavailable));

    LinkPreviewContent content;
    content.title = fields->title;
    content.siteName = fields->siteName;
    content.pageDescription = fields->pageDescription;
    content.resolvedURL = QString::fromUtf8(pageResource.finalURL.toEncoded());

    if (const auto address = resourceAddress(fields->image, pageResource.finalURL, policy)) {
        auto imageTask = load(*address, imageLimit, true, cancellation);
        ResourceResult image = co_await std::move(imageTask);
        if (cancellation.isCancelled())
            co_return fail(LinkPreviewError::cancelled());
        if (image.isOk()) {
            const QByteArray imageBytes = image.value().data;
            auto prepareTask =
                runOffThread([imageBytes] { return preparedImage(imageBytes, false); });
            content.image = co_await std::move(prepareTask);
        }
    }
    if (cancellation.isCancelled())
        co_return fail(LinkPreviewError::cancelled());

    if (const auto address = resourceAddress(fields->icon, pageResource.finalURL, policy)) {
        auto iconTask = load(*address, iconLimit, true, cancellation);
        ResourceResult icon = co_await std::move(iconTask);
        if (cancellation.isCancelled())
            co_return fail(LinkPreviewError::cancelled());
        if (icon.isOk()) {
            const QByteArray iconBytes = icon.value().data;
            auto prepareTask = runOffThread([iconBytes] { return preparedImage(iconBytes, true); });
            content.favicon = co_await std::move(prepareTask);
        }
    }
    if (cancellation.isCancelled())
        co_return fail(LinkPreviewError::cancelled());

    if (!content.title && !content.image && !content.favicon)
        co_return fail(LinkPreviewError::of(LinkPreviewFailure::unavailable));
    co_return ok(std::move(content));
}

} // namespace pinwell
