/*
 * Keeps one entry per cue with its pictures, filled by the thumbnail cache for image files or by
 * off-thread decoding for links. A call to images compares a key made from the content: the same
 * key returns the stored pictures, a new one replaces the entry and starts work. Every new entry
 * takes a fresh generation number, and an answer is stored only if its cue and generation still
 * match. Link work is queued first and started from the event loop.
 */
#include "Pinwell/details/CuePreviewImageLoader.h"

#include "Pinwell/details/LinkCueText.h"
#include "Pinwell/integrations/LinkPreviewService.h"
#include "Pinwell/integrations/OffThread.h"

#include <QCryptographicHash>
#include <QPointer>

namespace pinwell {

namespace {

// What a card's pictures are made from: the file payload, or the preview's image bytes.
QByteArray keyOf(const Continuation& cue, const std::optional<LinkPreviewSnapshot>& preview)
{
    if (cue.payload.as<ContinuationPayload::File>())
        return isImageFile(cue.payload) ? CueFileThumbnailCache::key(cue.payload) : QByteArray();
    if (!cue.payload.as<ContinuationPayload::Link>() || !preview)
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(preview->image.value_or(QByteArray()));
    // The separator keeps the two byte strings apart: without it, "ab" with "c" would hash the
    // same as "a" with "bc".
    hash.addData("|");
    hash.addData(preview->favicon.value_or(QByteArray()));
    return "link:" + hash.result();
}

} // namespace

std::function<CuePreviewImages()> decodeLinkImages(std::optional<QByteArray> image,
                                                   std::optional<QByteArray> favicon)
{
    // The lambda owns its bytes, so it can run on another thread without touching the loader or
    // its cards.
    return [image = std::move(image), favicon = std::move(favicon)] {
        const auto decoded = [](const std::optional<QByteArray>& bytes) {
            return bytes ? QImage::fromData(*bytes) : QImage();
        };
        return CuePreviewImages{
            decoded(image ? LinkPreviewService::heroImageData(*image) : std::nullopt),
            decoded(favicon ? LinkPreviewService::normalizedImageData(*favicon, true)
                            : std::nullopt)};
    };
}

CuePreviewImageLoader::CuePreviewImageLoader(CueFileThumbnailCache* thumbnails, QObject* parent)
    : QObject(parent), m_thumbnails(thumbnails)
{
}

CuePreviewImageLoader::~CuePreviewImageLoader()
{
    // The callbacks capture a bare this, so no request may stay with the cache. A card has a
    // request only if m_thumbnails was not null when it was made.
    for (const Card& card : std::as_const(m_cards))
        if (!card.request.isNull())
            m_thumbnails->withdraw(card.request);
}

CuePreviewImages CuePreviewImageLoader::images(const Continuation& cue,
                                               const std::optional<LinkPreviewSnapshot>& preview)
{
    const QByteArray key = keyOf(cue, preview);
    auto found = m_cards.find(cue.id);
    // Also true while the pictures are still pending, so repeated paints do not ask again.
    if (found != m_cards.end() && found->key == key)
        return found->images;
    forget(cue.id);
    Card& card = m_cards[cue.id];
    card.key = key;
    // Numbers are not reused: if a card goes from generation 4 to 5, a late answer carrying 4 is
    // dropped.
    card.generation = ++m_generation;
    if (key.isEmpty())
        return {};
    if (cue.payload.as<ContinuationPayload::File>()) {
        if (!m_thumbnails)
            return {};
        const QUuid cueID = cue.id;
        const quint64 generation = card.generation;
        // An answer given during the call itself fills the card without a signal, since the caller
        // gets those pictures as the return value.
        m_requesting = true;
        const QUuid request =
            m_thumbnails->request(cue.payload, [this, cueID, generation](auto result) {
                auto card = m_cards.find(cueID);
                if (card == m_cards.end() || card->generation != generation)
                    return;
                card->request = QUuid();
                // A file that cannot be pictured gets its type's icon, which the card fills
                // with as it would with the picture.
                if (result && !result->image.isNull()) {
                    card->images.image = result->image;
                    if (!m_requesting)
                        emit imagesChanged(cueID);
                }
            });
        m_requesting = false;
        // The callback may already have run, so the card is looked up again; once it holds a
        // picture there is nothing left to withdraw.
        auto again = m_cards.find(cueID);
        if (again != m_cards.end() && again->generation == generation &&
            again->images.image.isNull())
            again->request = request;
        return m_cards.value(cueID).images;
    }
    // Decoding starts once this paint is over, so that its workers never hold the frame up.
    m_linkStarts.append({cue.id, card.generation, preview->image, preview->favicon});
    // Cards asked for in the same paint share one queued call: five new links give five entries
    // but one startLinks.
    if (!m_linkStartQueued) {
        m_linkStartQueued = true;
        QMetaObject::invokeMethod(this, &CuePreviewImageLoader::startLinks, Qt::QueuedConnection);
    }
    return {};
}

void CuePreviewImageLoader::startLinks()
{
    // The flag is cleared and the list emptied before any work starts, so a link added meanwhile
    // queues a new run and does not alter the list being walked.
    m_linkStartQueued = false;
    for (const LinkStart& start : std::exchange(m_linkStarts, {})) {
        const auto card = m_cards.constFind(start.cueID);
        if (card != m_cards.constEnd() && card->generation == start.generation)
            startLink(start);
    }
}

void CuePreviewImageLoader::startLink(const LinkStart& start)
{
    // The lambda captures nothing because its closure is gone before the coroutine resumes;
    // parameters are copied into the coroutine's frame and survive the wait.
    [](QPointer<CuePreviewImageLoader> self, QUuid cueID, quint64 generation,
       std::optional<QByteArray> image, std::optional<QByteArray> favicon) -> QCoro::Task<void> {
        auto work = decodeLinkImages(image, favicon);
        auto pending = runOffThread(std::move(work));
        const auto decoded = co_await pending;
        // The loader may have been destroyed during the wait, so this test comes before any use of
        // its cards.
        if (!self)
            co_return;
        auto card = self->m_cards.find(cueID);
        if (card == self->m_cards.end() || card->generation != generation)
            co_return;
        card->images = decoded;
        emit self->imagesChanged(cueID);
    }(QPointer<CuePreviewImageLoader>(this), start.cueID, start.generation, start.image,
                                                                           start.favicon);
}

// A link decode already running is not stopped; its result finds no matching card and is dropped.
void CuePreviewImageLoader::forget(const QUuid& cueID)
{
    const auto found = m_cards.constFind(cueID);
    if (found == m_cards.constEnd())
        return;
    // Copied first, because removing the card invalidates the iterator.
    const QUuid request = found->request;
    m_cards.remove(cueID);
    if (!request.isNull())
        m_thumbnails->withdraw(request);
}

void CuePreviewImageLoader::keepOnly(const QSet<QUuid>& shown)
{
    // The ids are collected first, since forget removes from the hash and would break the
    // iteration.
    QList<QUuid> gone;
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it)
        if (!shown.contains(it.key()))
            gone.append(it.key());
    for (const QUuid& id : gone)
        forget(id);
}

} // namespace pinwell
