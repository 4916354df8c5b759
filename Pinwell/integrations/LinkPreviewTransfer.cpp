#include "Pinwell/integrations/LinkPreviewService.h"
#include "Pinwell/integrations/OffThread.h"

#include <algorithm>
#include <curl/curl.h>
#include <mutex>
#include <sys/socket.h>

namespace pinwell {

namespace {

using Clock = std::chrono::steady_clock;
using platform::fail;
using platform::ok;

// One request of a fetch (one redirect hop), driven by curl's callbacks on this thread.
struct Transfer {
    CURL* curl = nullptr;
    qint64 limit = 0;
    bool isImage = false;
    const LinkPreviewNetworkPolicy* policy = nullptr;
    const LinkPreviewCancellation* cancellation = nullptr;
    Clock::time_point deadline;

    bool decided = false;
    bool redirect = false;
    bool pageFull = false;
    bool refusedAddress = false;
    std::optional<LinkPreviewError> error;
    std::optional<QByteArray> location;
    QByteArray data;
};

QByteArray mimeType(CURL* curl)
{
    char* type = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
    if (!type)
        return {};
    QByteArray value(type);
    const qsizetype semicolon = value.indexOf(';');
    if (semicolon >= 0)
        value.truncate(semicolon);
    return value.trimmed().toLower();
}

// Judges the response once its headers are in: false stops the transfer (a redirect to follow,
// or a refusal recorded in `error`).
bool decide(Transfer& t)
{
    t.decided = true;
    long status = 0;
    curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 300 && status <= 399 && t.location) {
        t.redirect = true;
        return false;
    }
    if (status >= 200 && status <= 299) {
        const QByteArray mime = mimeType(t.curl);
        if (t.isImage) {
            curl_off_t length = -1;
            curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            if (mime.startsWith("image/") && length <= t.limit)
                return true;
        } else if (mime == "text/html") {
            return true;
        }
    }
    t.error = LinkPreviewError::of(LinkPreviewFailure::unavailable);
    return false;
}

// Stops the transfer when the caller cancelled or the deadline passed.
bool shouldStop(Transfer& t)
{
    if (t.cancellation->isCancelled())
        t.error = LinkPreviewError::cancelled();
    else if (Clock::now() >= t.deadline)
        t.error = LinkPreviewError::timedOut();
    return t.error.has_value();
}

size_t onHeader(char* buffer, size_t size, size_t count, void* context)
{
    auto& t = *static_cast<Transfer*>(context);
    const QByteArray line = QByteArray(buffer, qsizetype(size * count)).trimmed();
    if (line.startsWith("HTTP/"))
        t.location.reset();
    else if (line.toLower().startsWith("location:"))
        t.location = line.mid(9).trimmed();
    return size * count;
}

size_t onBody(char* buffer, size_t size, size_t count, void* context)
{
    auto& t = *static_cast<Transfer*>(context);
    if (!t.decided && !decide(t))
        return 0;
    if (shouldStop(t))
        return 0;
    const qint64 length = qint64(size * count);
    const qint64 room = t.limit - t.data.size();
    if (length <= room) {
        t.data.append(buffer, length);
        return size * count;
    }
    if (t.isImage) {
        t.error = LinkPreviewError::of(LinkPreviewFailure::tooLarge);
        return 0;
    }
    t.data.append(buffer, room);
    t.pageFull = true;
    return 0;
}

int onProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return shouldStop(*static_cast<Transfer*>(context)) ? 1 : 0;
}

curl_socket_t onOpenSocket(void* context, curlsocktype purpose, curl_sockaddr* address)
{
    auto& t = *static_cast<Transfer*>(context);
    if (purpose != CURLSOCKTYPE_IPCXN || !t.policy->isAllowedAddress ||
        !t.policy->isAllowedAddress(&address->addr)) {
        t.refusedAddress = true;
        return CURL_SOCKET_BAD;
    }
    return socket(address->family, address->socktype, address->protocol);
}

void configure(Transfer& t, const QByteArray& url, std::chrono::milliseconds timeout,
               curl_slist* headers)
{
    CURL* c = t.curl;
    const char* protocols = t.policy->httpsOnly ? "https" : "http,https";
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_NETRC, long(CURL_NETRC_IGNORED));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    // curl reads 0 as "no limit": a request started with under a millisecond left still gets one.
    const long limitMs = std::max(1L, long(timeout.count()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limitMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limitMs);
    curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, &onOpenSocket);
    curl_easy_setopt(c, CURLOPT_OPENSOCKETDATA, &t);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
}

// What one hop ended with: a body, a redirect to follow, or an error.
struct Hop {
    std::optional<LinkPreviewError> error;
    std::optional<QByteArray> location;
    QByteArray data;
};

Hop runHop(const QUrl& url, std::chrono::milliseconds timeout, qint64 limit, bool isImage,
           const LinkPreviewCancellation& cancellation, const LinkPreviewNetworkPolicy& policy,
           Clock::time_point deadline)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    Transfer t;
    t.curl = curl_easy_init();
    if (!t.curl)
        return {LinkPreviewError::transport(CURLE_FAILED_INIT), {}, {}};
    t.limit = limit;
    t.isImage = isImage;
    t.policy = &policy;
    t.cancellation = &cancellation;
    t.deadline = deadline;
    curl_slist* headers =
        curl_slist_append(nullptr, isImage ? "Accept: image/png,image/jpeg,image/webp,image/x-icon"
                                           : "Accept: text/html");
    configure(t, url.toEncoded(), timeout, headers);
    const CURLcode code = curl_easy_perform(t.curl);
    if (code == CURLE_OK && !t.decided)
        decide(t);
    curl_easy_cleanup(t.curl);
    curl_slist_free_all(headers);

    if (t.refusedAddress)
        return {LinkPreviewError::of(LinkPreviewFailure::unsafeURL), {}, {}};
    if (t.error)
        return {t.error, {}, {}};
    if (t.redirect)
        return {{}, t.location, {}};
    if (code != CURLE_OK && !t.pageFull)
        return {code == CURLE_OPERATION_TIMEDOUT ? LinkPreviewError::timedOut()
                                                 : LinkPreviewError::transport(int(code)),
                {},
                {}};
    return {{}, {}, std::move(t.data)};
}

} // namespace

ResourceResult
LinkPreviewService::fetchResourceBlocking(const QUrl& url, qint64 maxBytes, bool isImage,
                                          const LinkPreviewCancellation& cancellation,
                                          const LinkPreviewNetworkPolicy& policy)
{
    const auto deadlineAt = Clock::now() + deadline;
    QUrl current = url;
    int redirects = 0;
    for (;;) {
        if (cancellation.isCancelled())
            return fail(LinkPreviewError::cancelled());
        const bool schemeAllowed =
            !policy.httpsOnly || current.scheme().toLower() == QLatin1StringView("https");
        if (!policy.isAllowedURL || !policy.isAllowedURL(current) || current.host().isEmpty() ||
            !schemeAllowed)
            return fail(LinkPreviewError::of(LinkPreviewFailure::unsafeURL));
        const bool resolved = checkDNS(current.host(QUrl::FullyEncoded), policy);
        if (cancellation.isCancelled())
            return fail(LinkPreviewError::cancelled());
        if (!resolved)
            return fail(LinkPreviewError::of(LinkPreviewFailure::unsafeURL));
        const auto now = Clock::now();
        if (now >= deadlineAt)
            return fail(LinkPreviewError::timedOut());
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadlineAt - now);
        Hop hop = runHop(current, std::min(left, requestTimeout), maxBytes, isImage, cancellation,
                         policy, deadlineAt);
        if (hop.error)
            return fail(*hop.error);
        if (!hop.location)
            return ok(FetchedResource{std::move(hop.data), current});
        auto target = redirectTarget(current, *hop.location, policy);
        if (target.isError())
            return fail(target.error());
        if (redirects == maxRedirects)
            return fail(LinkPreviewError::of(LinkPreviewFailure::unavailable));
        ++redirects;
        current = target.value();
    }
}

QCoro::Task<ResourceResult> LinkPreviewService::fetchResource(QUrl url, qint64 maxBytes,
                                                              bool isImage,
                                                              LinkPreviewCancellation cancellation,
                                                              LinkPreviewNetworkPolicy policy)
{
    auto task = runOffThread([url, maxBytes, isImage, cancellation, policy] {
        return fetchResourceBlocking(url, maxBytes, isImage, cancellation, policy);
    });
    co_return co_await std::move(task);
}

} // namespace pinwell
