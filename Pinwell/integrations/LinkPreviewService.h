#pragma once

#include "Pinwell/integrations/LinkPreviewFetching.h"

#include <QByteArray>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>

struct sockaddr;

namespace pinwell {

struct FetchedResource {
    QByteArray data;
    QUrl finalURL; // after redirects
};
using ResourceResult = platform::Result<FetchedResource, LinkPreviewError>;

// Loads one page (isImage false) or image (true) of at most maxBytes.
using ResourceLoader = std::function<QCoro::Task<ResourceResult>(
    QUrl url, qint64 maxBytes, bool isImage, LinkPreviewCancellation)>;

// Which addresses a fetch may reach. publicWeb() is the only one the program uses; tests widen
// it to reach a local server.
struct LinkPreviewNetworkPolicy {
    // Judged before the first request and for every redirect target.
    std::function<bool(const QUrl&)> isAllowedURL;
    // Judged for every resolved address and again for every address a socket connects to, so a
    // name that changes its answer between the check and the connection still cannot reach an
    // address this refuses.
    std::function<bool(const sockaddr*)> isAllowedAddress;
    // Plain http is refused at fetch time: a page fetched in the clear could be swapped on the
    // way.
    bool httpsOnly = true;
    std::chrono::milliseconds resolveTimeout{3000};

    static LinkPreviewNetworkPolicy publicWeb();
};

// Fetches previews of links on the public web: the page, its preview image and its icon.
// Nothing but the public web is reachable (see LinkPreviewNetworkPolicy); every fetch has a
// deadline and byte limits; no cookies, credentials, proxies or caches are used.
class LinkPreviewService final : public LinkPreviewFetching {
public:
    static constexpr qint64 pageLimit = 1'048'576;
    static constexpr qint64 imageLimit = 2'097'152;
    static constexpr qint64 iconLimit = 262'144;
    static constexpr qint64 maxAddressBytes = 8192;
    static constexpr int maxRedirects = 3;
    static constexpr std::chrono::milliseconds deadline{12'000};
    static constexpr std::chrono::milliseconds requestTimeout{8'000};

    // Without a loader, resources come from fetchResource under `policy`.
    explicit LinkPreviewService(
        ResourceLoader loadResource = {},
        LinkPreviewNetworkPolicy policy = LinkPreviewNetworkPolicy::publicWeb());

    QCoro::Task<platform::Result<LinkPreviewContent, LinkPreviewError>>
    fetchPreview(QUrl url, LinkPreviewCancellation cancellation = {}) const override;

    // Runs on a worker thread of its own and resumes on the calling thread.
    static QCoro::Task<ResourceResult>
    fetchResource(QUrl url, qint64 maxBytes, bool isImage, LinkPreviewCancellation cancellation,
                  LinkPreviewNetworkPolicy policy = LinkPreviewNetworkPolicy::publicWeb());
    // The same fetch, blocking the calling thread.
    static ResourceResult fetchResourceBlocking(const QUrl& url, qint64 maxBytes, bool isImage,
                                                const LinkPreviewCancellation& cancellation,
                                                const LinkPreviewNetworkPolicy& policy);

    // The whole address: scheme, credentials, port, host, secrets in the query or fragment.
    static bool isSafePublicHost(const QUrl& url);
    // Only public unicast addresses (IPv4 and IPv6) pass.
    static bool isPublicAddress(const sockaddr* address);
    // True only when the name resolves within the policy's timeout and every address passes.
    static bool checkDNS(const QString& host, const LinkPreviewNetworkPolicy& policy);
    static platform::Result<QUrl, LinkPreviewError>
    redirectTarget(const QUrl& current, const QByteArray& location,
                   const LinkPreviewNetworkPolicy& policy);

    // Decoded within limits and re-encoded small: a PNG of at most 64 px (icon) or a JPEG of at
    // most 640 px (preview image); nothing when unreadable, too large or too large encoded.
    static std::optional<QByteArray> normalizedImageData(const QByteArray& bytes, bool isIcon);
    // A prepared preview image that is big enough and not blank or flat.
    static std::optional<QByteArray> heroImageData(const QByteArray& bytes);

private:
    ResourceLoader m_loadResource;
    LinkPreviewNetworkPolicy m_policy;
};

} // namespace pinwell
