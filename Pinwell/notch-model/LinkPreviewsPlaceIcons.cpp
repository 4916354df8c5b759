// Site icons of cues left at a website without an application: read from the icon cache, else
// loaded from the network, one load at a time.
#include "LinkPreviews.h"

#include <QPointer>

#include "Pinwell/integrations/PlaceIconFetcher.h"
#include "Pinwell/model/BrowserPageContext.h"
#include "Pinwell/model/HostName.h"
#include "Pinwell/notch-model/CueOperations.h"
#include "Pinwell/storage/PinwellPreferences.h"

namespace pinwell {

std::optional<QString> LinkPreviews::placeIconKey(const Continuation& cue)
{
    // A key needs three things in turn: the website scope, no application, and an address from
    // which a host can be read. The first one missing ends the search with no key.
    if (cue.wakeScope != PinWellScope::website)
        return std::nullopt;
    const auto& application = cue.context.applicationId;
    // An application id made only of spaces counts as no application.
    if (application && !application->trimmed().isEmpty())
        return std::nullopt;
    const auto address =
        cue.context.urlString ? std::optional(cue.context.urlString->trimmed()) : std::nullopt;
    const auto host = BrowserPageContext::domainOf(address);
    if (!host || host->isEmpty())
        return std::nullopt;
    return asciiHostName(*host);
}

QString LinkPreviews::placeIconKey(const QString& host)
{
    return asciiHostName(hostWithoutWww(canonicalHostName(host)));
}

void LinkPreviews::requestPlaceIcons()
{
    // The set folds cues that share a site: three cues at one host lead to a single request.
    QSet<QString> keys;
    for (const Continuation& cue : std::as_const(m_cues.continuations()))
        if (const auto key = placeIconKey(cue))
            keys.insert(*key);
    for (const QString& key : std::as_const(keys))
        requestPlaceIcon(key);
}

void LinkPreviews::requestPlaceIcon(const QString& key)
{
    if (m_placeIcons.contains(key) || m_placeIconRequests.contains(key))
        return;
    // Marked before the load is queued, because the load itself removes the mark when it ends.
    // Marked afterwards, a load that had already finished would leave the key blocked for good.
    m_placeIconRequests.insert(key);
    m_placeIconChain.enqueue([this, key] { return loadPlaceIcon(key); });
}

QCoro::Task<void> LinkPreviews::loadPlaceIcon(QString key)
{
    // This object may be destroyed during any wait below, so members are touched again only after
    // this pointer has been checked.
    const QPointer<LinkPreviews> self(this);
    PlaceIconCaching* cache = m_placeIconCache;
    if (cache) {
        auto reading = cache->iconData(key);
        const auto cached = co_await std::move(reading);
        if (!self)
            co_return;
        // An entry above the byte cap is treated as a miss and falls through to the network.
        if (cached && cached->size() <= PlaceIconCache::maxIconBytes) {
            publishPlaceIcon(key, *cached);
            m_placeIconRequests.remove(key);
            co_return;
        }
    }
    // The preference is read when the load runs, not when it was requested, and it holds back only
    // the network: cached icons have already been shown above. Dropping the mark lets a later
    // request try again.
    if (!m_cues.preferences().automaticLinkPreviews() || !m_fetcher) {
        m_placeIconRequests.remove(key);
        co_return;
    }
    ResourceLoader loader = placeIconResourceLoader;
    if (!loader)
        loader = [](QUrl url, qint64 maxBytes, bool isImage, LinkPreviewCancellation cancel) {
            return LinkPreviewService::fetchResource(std::move(url), maxBytes, isImage,
                                                     std::move(cancel));
        };
    const PlaceIconFetcher fetcher{m_fetcher, std::move(loader)};
    auto loading = fetcher.fetchIcon(key);
    const auto loaded = co_await std::move(loading);
    if (!self)
        co_return;
    if (loaded) {
        // Published before it is stored, so the icon does not wait for the cache. One above the
        // cap is still shown but not cached.
        publishPlaceIcon(key, *loaded);
        if (cache && loaded->size() <= PlaceIconCache::maxIconBytes) {
            auto storing = cache->storeIconData(*loaded, key);
            co_await std::move(storing);
        }
        if (!self)
            co_return;
    }
    // Also reached when nothing was loaded. No icon is published then, so the next request for the
    // key starts a new load.
    m_placeIconRequests.remove(key);
}

void LinkPreviews::publishPlaceIcon(const QString& key, const QByteArray& data)
{
    PlaceIconMap icons = m_placeIcons;
    icons.insert(key, data);
    setPlaceIcons(icons);
}

} // namespace pinwell
