// The address parser and the canonical forms built on it: page addresses, websites, the legacy
// page key, typed website exclusions and stored keys. Each canonical form, given its own result,
// must give that result again: keys computed now are compared with keys computed before.
#include "FuzzSupport.h"
#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/model/ContextKeys.h"
#include "Pinwell/model/ContextMatch.h"
#include "Pinwell/model/HostName.h"
#include "Pinwell/model/UrlComponents.h"
#include "Pinwell/model/WebsiteExclusion.h"

using namespace pinwell;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzz::textOf(data, size);
    if (const std::optional<UrlComponents> url = UrlComponents::parse(text)) {
        const std::optional<UrlComponents> again = UrlComponents::parse(url->string());
        require(again && again->string() == url->string(), "a parsed address parses back");
        (void)url->queryItems();
        (void)url->decodedPath();
    }
    if (const auto canonical = BrowserPageContext::normalizeURLString(text)) {
        require(BrowserPageContext::normalizeURLString(*canonical) == canonical,
                "the canonical form of a canonical address is itself");
        const QString key = "page::" + *canonical;
        require(canonicalContextKey(key) == key, "a page key computed now is canonical");
    }
    if (const auto domain = BrowserPageContext::domainOf(text)) {
        const QString key = "website::" + *domain;
        require(domain->isEmpty() || canonicalContextKey(key) == key,
                "a website key computed now is canonical");
    }
    (void)legacyPageKey(text);
    if (const auto host = normalizedWebsiteHost(text))
        require(normalizedWebsiteHost(*host) == host, "an excluded website reads back as stored");
    const QString host = canonicalHostName(text);
    require(canonicalHostName(host) == host, "a canonical host name is canonical");
    return 0;
}
