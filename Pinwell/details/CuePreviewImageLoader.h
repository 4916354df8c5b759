#pragma once

#include "Pinwell/details/AdaptiveCuePreview.h"
#include "Pinwell/details/CueFileThumbnailCache.h"

#include <QHash>
#include <QObject>
#include <QUuid>

namespace pinwell {

// The pictures of cue cards, for views that paint many cards: an image file's picture from the
// shared thumbnail cache, a link's hero image and site icon decoded off the main thread once per
// preview. `images` answers at once with what is there and asks for the rest; `imagesChanged`
// says when a card has more to show. A newer payload or preview always wins over an older one.
class CuePreviewImageLoader : public QObject {
    Q_OBJECT
public:
    explicit CuePreviewImageLoader(CueFileThumbnailCache& thumbnails, QObject* parent = nullptr);
    ~CuePreviewImageLoader() override;

    CuePreviewImages images(const Continuation& cue,
                            const std::optional<LinkPreviewSnapshot>& preview);
    // A card left the screen: its pending request is withdrawn.
    void forget(const QUuid& cueID);

signals:
    void imagesChanged(QUuid cueID);

private:
    struct Card {
        QByteArray key;
        CuePreviewImages images;
        QUuid request;
        quint64 generation = 0;
    };
    void startLink(const QUuid& cueID, Card& card,
                   const std::optional<LinkPreviewSnapshot>& preview);

    CueFileThumbnailCache& m_thumbnails;
    QHash<QUuid, Card> m_cards;
    quint64 m_generation = 0;
};

} // namespace pinwell
