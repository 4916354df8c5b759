#pragma once

#include "Pinwell/details/AdaptiveCuePreview.h"
#include "Pinwell/details/CueFileThumbnailCache.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <functional>
#include <optional>
#include <utility>

namespace pinwell {

// The work that decodes a link preview's hero image and site icon (to run off the main thread):
// the pictures reduced as the preview service prepares them, each null when absent or refused.
std::function<CuePreviewImages()> decodeLinkImages(std::optional<QByteArray> image,
                                                   std::optional<QByteArray> favicon);

// The pictures of cue cards, for views that paint many cards: an image file's picture from the
// shared thumbnail cache, a link's hero image and site icon decoded off the main thread once per
// preview. `images` answers at once with what is there and asks for the rest; `imagesChanged`
// says when a card has more to show. A newer payload or preview always wins over an older one.
// Without a thumbnail cache, image files keep their icon.
class CuePreviewImageLoader : public QObject {
    Q_OBJECT
public:
    explicit CuePreviewImageLoader(CueFileThumbnailCache* thumbnails, QObject* parent = nullptr);
    ~CuePreviewImageLoader() override;

    CuePreviewImages images(const Continuation& cue,
                            const std::optional<LinkPreviewSnapshot>& preview);
    // A card left the screen: its pending request is withdrawn.
    void forget(const QUuid& cueID);
    // Only these cards are on screen: the others' pictures and requests are let go.
    void keepOnly(const QSet<QUuid>& shown);

signals:
    void imagesChanged(QUuid cueID);

private:
    struct Card {
        QByteArray key;
        CuePreviewImages images;
        QUuid request;
        quint64 generation = 0;
    };
    struct LinkStart {
        QUuid cueID;
        quint64 generation = 0;
        std::optional<QByteArray> image;
        std::optional<QByteArray> favicon;
    };
    void startLinks();
    void startLink(const LinkStart& start);

    CueFileThumbnailCache* m_thumbnails;
    QHash<QUuid, Card> m_cards;
    quint64 m_generation = 0;
    // A picture the cache had already comes with the request's answer, not as a change.
    bool m_requesting = false;
    QList<LinkStart> m_linkStarts;
    bool m_linkStartQueued = false;
};

} // namespace pinwell
