#include "Pinwell/integrations/LinkPreviewService.h"

#include <QUrlQuery>
#include <arpa/inet.h>
#include <condition_variable>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace pinwell {

namespace {

const char* const secretNames[] = {"token",         "access_token",   "id_token", "auth",
                                   "authorization", "password",       "api_key",  "apikey",
                                   "signature",     "x-amz-signature"};

bool hasSecretInQuery(const QUrl& url)
{
    const QUrlQuery query(url.query(QUrl::FullyEncoded));
    for (const auto& item : query.queryItems(QUrl::FullyDecoded)) {
        const QString name = item.first.toLower();
        for (const char* secret : secretNames)
            if (name == QLatin1StringView(secret))
                return true;
    }
    return false;
}

bool hasSecretInFragment(const QUrl& url)
{
    if (!url.hasFragment())
        return false;
    const QString fragment = url.fragment(QUrl::FullyDecoded).toLower();
    for (const char* secret : secretNames)
        if (fragment.contains(QLatin1StringView(secret) + QLatin1Char('=')))
            return true;
    return false;
}

bool isDigitsAndDots(const QString& host)
{
    for (QChar c : host)
        if (c != QLatin1Char('.') && !c.isNumber())
            return false;
    return true;
}

bool isLabelChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-';
}

bool isPublicIPv4(const unsigned char* b)
{
    const int a = b[0], s = b[1];
    if (a == 0 || a == 10 || a == 127 || a >= 224)
        return false;
    if ((a == 100 && s >= 64 && s <= 127) || (a == 169 && s == 254) ||
        (a == 172 && s >= 16 && s <= 31) || (a == 192 && (s == 0 || s == 168)) ||
        (a == 198 && (s == 18 || s == 19 || s == 51)) || (a == 203 && s == 0))
        return false;
    return true;
}

bool isPublicIPv6(const unsigned char* b)
{
    // Global unicast only; this also refuses ::1, ::, IPv4-mapped, unique-local, link-local and
    // multicast addresses.
    if (b[0] < 0x20 || b[0] > 0x3F)
        return false;
    return !(b[0] == 0x20 && b[1] == 0x01 && b[2] == 0x0D && b[3] == 0xB8);
}

// One resolution, shared with the resolver thread, which may outlive the wait.
struct Resolution {
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    bool answer = false;
};

} // namespace

bool LinkPreviewService::isSafePublicHost(const QUrl& url)
{
    if (!url.isValid() || url.toEncoded().size() > maxAddressBytes)
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1StringView("http") && scheme != QLatin1StringView("https"))
        return false;
    if (!url.userName().isEmpty() || !url.password().isEmpty() ||
        url.authority().contains(QLatin1Char('@')))
        return false;
    if (url.port() != -1 && url.port() != 80 && url.port() != 443)
        return false;
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    if (host.isEmpty() || host.contains(QLatin1Char('%')))
        return false;
    if (hasSecretInQuery(url) || hasSecretInFragment(url))
        return false;

    qsizetype from = 0, to = host.size();
    auto trimmable = [](QChar c) {
        return c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('.');
    };
    while (from < to && trimmable(host[from]))
        ++from;
    while (to > from && trimmable(host[to - 1]))
        --to;
    const QString trimmed = host.mid(from, to - from);
    if (trimmed.contains(QLatin1Char(':')) || trimmed.isEmpty() || isDigitsAndDots(trimmed))
        return false;
    if (trimmed.startsWith(QLatin1StringView("0x")) || !trimmed.contains(QLatin1Char('.')))
        return false;
    for (const char* suffix :
         {".local", ".localhost", ".internal", ".lan", ".home", ".test", ".invalid"})
        if (trimmed.endsWith(QLatin1StringView(suffix)))
            return false;
    for (const QString& label : trimmed.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        if (label.size() > 63)
            return false;
        for (QChar c : label)
            if (!isLabelChar(c))
                return false;
    }
    return true;
}

bool LinkPreviewService::isPublicAddress(const sockaddr* address)
{
    if (!address)
        return false;
    if (address->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(address);
        return isPublicIPv4(reinterpret_cast<const unsigned char*>(&in->sin_addr.s_addr));
    }
    if (address->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
        return isPublicIPv6(in6->sin6_addr.s6_addr);
    }
    return false;
}

bool LinkPreviewService::checkDNS(const QString& host, const LinkPreviewNetworkPolicy& policy)
{
    auto resolution = std::make_shared<Resolution>();
    const QByteArray name = host.toUtf8();
    const auto rule = policy.isAllowedAddress;
    // getaddrinfo cannot be cancelled; a resolver that answers late finishes on its own thread
    // and its answer is ignored.
    std::thread([resolution, name, rule] {
        addrinfo* list = nullptr;
        bool answer = false;
        if (getaddrinfo(name.constData(), nullptr, nullptr, &list) == 0 && list) {
            answer = true;
            for (addrinfo* it = list; it; it = it->ai_next)
                if (!rule || !rule(it->ai_addr))
                    answer = false;
        }
        if (list)
            freeaddrinfo(list);
        std::lock_guard guard(resolution->lock);
        resolution->done = true;
        resolution->answer = answer;
        resolution->finished.notify_all();
    }).detach();
    std::unique_lock guard(resolution->lock);
    resolution->finished.wait_for(guard, policy.resolveTimeout, [&] { return resolution->done; });
    return resolution->done && resolution->answer;
}

platform::Result<QUrl, LinkPreviewError>
LinkPreviewService::redirectTarget(const QUrl& current, const QByteArray& location,
                                   const LinkPreviewNetworkPolicy& policy)
{
    using platform::fail;
    const QUrl relative(QString::fromUtf8(location.trimmed()), QUrl::StrictMode);
    if (!relative.isValid())
        return fail(LinkPreviewError::of(LinkPreviewFailure::unsafeURL));
    const QUrl target = current.resolved(relative);
    if (!target.isValid() || target.isRelative() || !policy.isAllowedURL ||
        !policy.isAllowedURL(target))
        return fail(LinkPreviewError::of(LinkPreviewFailure::unsafeURL));
    if (current.scheme().toLower() == QLatin1StringView("https") &&
        target.scheme().toLower() != QLatin1StringView("https"))
        return fail(LinkPreviewError::of(LinkPreviewFailure::unsafeURL));
    return platform::ok(target);
}

LinkPreviewNetworkPolicy LinkPreviewNetworkPolicy::publicWeb()
{
    LinkPreviewNetworkPolicy policy;
    policy.isAllowedURL = &LinkPreviewService::isSafePublicHost;
    policy.isAllowedAddress = &LinkPreviewService::isPublicAddress;
    return policy;
}

} // namespace pinwell
