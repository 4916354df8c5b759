// Link previews of saved link cues: one fetch at a time on a chain of their own, stale results
// dropped by a per-cue token, the store step queued on the mutation chain.
#include "LinkPreviews.h"

#include <QPointer>

#include "Pinwell/integrations/LinkPreviewService.h"
#include "Pinwell/model/UnicodeText.h"
#include "Pinwell/notch-model/CueOperations.h"

namespace pinwell {

namespace {

const QString previewUnavailableText =
    QStringLiteral("Preview unavailable. Your link is saved; you can try again later.");
const QString previewNotSavedText =
    QStringLiteral("Preview could not be saved. The original link is still available.");

// Cuts by whole graphemes, so that an accented letter or a joined emoji is not split at the limit.
std::optional<QString> cut(const std::optional<QString>& text, qsizetype characters)
{
    if (!text)
        return std::nullopt;
    return text::graphemePrefix(*text, characters);
}

// Null for a missing cue as well as for one that is not a link. The pointer reaches into the cue's
// payload, so it must not be kept across a suspension or a change of the cue list.
const QString* linkText(const Continuation* cue)
{
    const auto* link = cue ? cue->payload.as<ContinuationPayload::Link>() : nullptr;
    return link ? &link->url : nullptr;
}

} // namespace

LinkPreviews::LinkPreviews(Services services, QObject* parent)
    : QObject(parent), m_cues(services.cues), m_store(services.store),
      m_fetcher(std::move(services.fetcher))
{
}

LinkPreviews::~LinkPreviews() = default;

void LinkPreviews::setLinkPreviews(const SnapshotMap& previews)
{
    publishChange(*this, m_linkPreviews, previews, &LinkPreviews::linkPreviewsChanged);
}

void LinkPreviews::setFetchingPreviewIDs(const QSet<QUuid>& ids)
{
    publishChange(*this, m_fetchingPreviewIDs, ids, &LinkPreviews::fetchingPreviewIDsChanged);
}

void LinkPreviews::setPreviewMessages(const PreviewMessageMap& messages)
{
    publishChange(*this, m_previewMessages, messages, &LinkPreviews::previewMessagesChanged);
}

void LinkPreviews::setPlaceIcons(const PlaceIconMap& icons)
{
    publishChange(*this, m_placeIcons, icons, &LinkPreviews::placeIconsChanged);
}

std::optional<LinkPreviewSnapshot> LinkPreviews::linkPreview(const Continuation& cue) const
{
    const QString* text = linkText(&cue);
    const auto found = m_linkPreviews.constFind(cue.id);
    // A preview belongs to the exact link it was fetched for. Once the cue's link differs, the
    // kept preview is withheld here though it is still in the map.
    if (!text || found == m_linkPreviews.constEnd() || found->originalURL != *text)
        return std::nullopt;
    return *found;
}

void LinkPreviews::fetchLinkPreview(const QUuid& cueID)
{
    // A cue has an entry in the tasks from queueing until its fetch finishes, so asking again in
    // that time does nothing.
    if (!m_store || !m_fetcher || m_previewTasks.contains(cueID))
        return;
    const QString* text = linkText(m_cues.findCue(cueID));
    if (!text)
        return;
    const QUrl url(*text, QUrl::StrictMode);
    // The check comes before anything is queued, so a refused address leaves only a message: no
    // token, no task and no fetching mark.
    if (!url.isValid() || !LinkPreviewService::isSafePublicHost(url)) {
        setPreviewMessage(cueID, QStringLiteral("Preview unavailable for this address. The saved "
                                                "link is unchanged."));
        return;
    }
    // The fetch carries its own copies of the link text and the token. They are compared with the
    // current ones before storing, which shows whether the cue changed while the fetch waited or
    // ran.
    PreviewFetch fetch{cueID, QUuid::createUuid(), *text, url, m_fetcher, m_store, {}};
    m_previewTokens.insert(cueID, fetch.token);
    m_previewTasks.insert(cueID, fetch.cancellation);
    // Marked before its turn on the chain, so a cue waiting behind another fetch also shows as
    // fetching.
    setFetchingPreview(cueID, true);
    setPreviewMessage(cueID, std::nullopt);
    m_previewChain.enqueue([this, fetch] { return runLinkPreviewFetch(fetch); });
}

QCoro::Task<void> LinkPreviews::runLinkPreviewFetch(PreviewFetch fetch)
{
    const QPointer<LinkPreviews> self(this);
    std::optional<LinkPreviewContent> content;
    // A fetch cancelled while it waited on the chain goes straight to the end without reaching the
    // network.
    if (!fetch.cancellation.isCancelled()) {
        auto fetching = fetch.fetcher->fetchPreview(fetch.url, fetch.cancellation);
        auto fetched = co_await std::move(fetching);
        if (!self)
            co_return;
        if (fetched.isOk() && !fetch.cancellation.isCancelled())
            content = std::move(fetched).value();
    }
    if (!content) {
        // Content is missing after a failure and after a cancellation alike, but only a failure of
        // the current fetch is reported. A forgotten cue has no token, so its message stays
        // cleared.
        if (!fetch.cancellation.isCancelled() && m_previewTokens.value(fetch.cueID) == fetch.token)
            setPreviewMessage(fetch.cueID, previewUnavailableText);
        finishLinkPreviewFetch(fetch.cueID, fetch.token);
        co_return;
    }
    LinkPreviewSnapshot snapshot;
    snapshot.cueID = fetch.cueID;
    snapshot.originalURL = fetch.linkText;
    snapshot.capturedAt = m_cues.clock().now();
    snapshot.title = cut(content->title, 512);
    snapshot.host = fetch.url.host();
    snapshot.resolvedURL = content->resolvedURL;
    snapshot.favicon = content->favicon;
    snapshot.image = content->image;
    snapshot.siteName = cut(content->siteName, 128);
    snapshot.pageDescription = cut(content->pageDescription, 1024);
    // The store step takes its turn among the other changes to cues, so its check of the cue and
    // the write that follows are ordered with edits and removals queued there.
    const ChainTicket stored = m_cues.enqueueMutation(
        [this, cueID = fetch.cueID, token = fetch.token, text = fetch.linkText, store = fetch.store,
         snapshot] { return storeLinkPreview(cueID, token, text, store, snapshot); });
    // Waiting here keeps the fetching mark until the preview is stored or refused, and holds back
    // the next fetch on the preview chain.
    co_await stored.finished();
    if (self)
        finishLinkPreviewFetch(fetch.cueID, fetch.token);
}

QCoro::Task<void> LinkPreviews::storeLinkPreview(QUuid cueID, QUuid token, QString linkText,
                                                 LinkPreviewStoring* store,
                                                 LinkPreviewSnapshot snapshot)
{
    const QPointer<LinkPreviews> self(this);
    // Looked up again when the step runs, because the cue may have been removed, given another
    // link or forgotten since the fetch began. An absent token reads as a null id, which no
    // created token equals. The qualified name is needed because the parameter hides the function.
    const QString* current = pinwell::linkText(m_cues.findCue(cueID));
    if (m_previewTokens.value(cueID) != token || !current || *current != linkText)
        co_return;
    auto saving = store->save(snapshot);
    const auto saved = co_await std::move(saving);
    if (!self)
        co_return;
    // After a failed save the map is left as it was, so an earlier preview of the cue stays beside
    // the message.
    if (saved.isError()) {
        setPreviewMessage(cueID, previewNotSavedText);
        co_return;
    }
    // Only this cue's entry changes; the other stored previews are as they were loaded.
    SnapshotMap previews = m_linkPreviews;
    previews.insert(cueID, snapshot);
    setLinkPreviews(previews);
}

void LinkPreviews::finishLinkPreviewFetch(const QUuid& cueID, const QUuid& token)
{
    // Only the fetch that holds the current token may clear the state. If the cue was forgotten
    // and fetched again, the older run ends here without touching the newer one's task or mark.
    if (!m_previewTokens.contains(cueID) || m_previewTokens.value(cueID) != token)
        return;
    m_previewTasks.remove(cueID);
    m_previewTokens.remove(cueID);
    setFetchingPreview(cueID, false);
}

void LinkPreviews::forgetLinkPreviewState(const QUuid& cueID)
{
    // Removing the token is what disowns the work: a run that goes on past the cancellation, or a
    // store step still queued, no longer matches. The kept preview itself is not touched.
    m_previewTokens.remove(cueID);
    if (m_previewTasks.contains(cueID))
        m_previewTasks.take(cueID).cancel();
    setFetchingPreview(cueID, false);
    setPreviewMessage(cueID, std::nullopt);
}

void LinkPreviews::setFetchingPreview(const QUuid& cueID, bool fetching)
{
    // The set is copied, changed and handed to the setter, so that the old and new values can be
    // compared when the change is published.
    QSet<QUuid> ids = m_fetchingPreviewIDs;
    if (fetching)
        ids.insert(cueID);
    else
        ids.remove(cueID);
    setFetchingPreviewIDs(ids);
}

void LinkPreviews::setPreviewMessage(const QUuid& cueID, const std::optional<QString>& message)
{
    PreviewMessageMap messages = m_previewMessages;
    if (message)
        messages.insert(cueID, *message);
    else
        messages.remove(cueID);
    setPreviewMessages(messages);
}

void LinkPreviews::cancelLinkPreviewFetches()
{
    // `keys()` returns a list of its own, so the entries can be removed from the map during the
    // loop.
    for (const QUuid& cueID : m_previewTasks.keys())
        forgetLinkPreviewState(cueID);
}

std::optional<LinkPreviewSnapshot> LinkPreviews::keptPreview(const QUuid& cueID) const
{
    // Unlike `linkPreview`, this does not compare links, so it also returns a preview whose link
    // no longer matches the cue's.
    const auto found = m_linkPreviews.constFind(cueID);
    if (found == m_linkPreviews.constEnd())
        return std::nullopt;
    return *found;
}

QCoro::Task<void> LinkPreviews::loadStoredPreviews(QList<Continuation> loaded)
{
    LinkPreviewStoring* store = m_store;
    if (!store)
        co_return;
    const QPointer<LinkPreviews> self(this);
    // The store takes the cues as a storage result, so the list already loaded is wrapped as a
    // successful one.
    StorageResult<QList<Continuation>> asLoaded = platform::ok(std::move(loaded));
    auto reading = store->loadSnapshots(std::move(asLoaded));
    const auto previews = co_await std::move(reading);
    if (!self)
        co_return;
    // Replaces the whole map; a failed read leaves it empty instead of keeping previews from
    // before the load.
    setLinkPreviews(previews.isOk() ? previews.value() : SnapshotMap{});
}

void LinkPreviews::restorePreview(const QUuid& cueID, const LinkPreviewSnapshot& preview)
{
    // Changes only the map in memory; nothing is written to the store here.
    SnapshotMap previews = m_linkPreviews;
    previews.insert(cueID, preview);
    setLinkPreviews(previews);
}

void LinkPreviews::forgetCues(const QSet<QUuid>& cueIDs)
{
    // One copy serves the whole loop, so removing ten cues publishes the previews once. Forgetting
    // a cue's fetch state does not change this map, so the copy stays current.
    SnapshotMap previews = m_linkPreviews;
    for (const QUuid& id : cueIDs) {
        forgetLinkPreviewState(id);
        previews.remove(id);
    }
    setLinkPreviews(previews);
}

void LinkPreviews::clearPreviews()
{
    // Fetches are disowned before the map is emptied, so that a store step still waiting its turn
    // finds no token and puts nothing back.
    cancelLinkPreviewFetches();
    setLinkPreviews({});
}

} // namespace pinwell
