#pragma once

#include "Pinwell/notch-model/PublishedValue.h"

#include "Pinwell/integrations/LinkPreviewService.h"
#include "Pinwell/integrations/PlaceIconCache.h"
#include "Pinwell/model/Continuation.h"
#include "Pinwell/model/LinkPreviewSnapshot.h"
#include "Pinwell/notch-model/NotchModelTypes.h"
#include "Pinwell/notch-model/TaskChain.h"
#include "Pinwell/storage/LinkPreviewStoring.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <memory>
#include <optional>

namespace pinwell {

class CueOperations;

// What the cards show beside a cue's own text, fetched from the network: the previews of link
// cues (title, site, images), one fetch at a time, and the site icons of cues left at a website
// without an application. Stale answers are dropped by a per-cue token; a preview is stored
// through the cue operations' mutation chain. Main thread only.
//
// Messages in `previewMessages` are English; views translate them when they show them.
class LinkPreviews : public QObject {
    Q_OBJECT

    Q_PROPERTY(pinwell::SnapshotMap linkPreviews READ linkPreviews NOTIFY linkPreviewsChanged)
    Q_PROPERTY(
        QSet<QUuid> fetchingPreviewIDs READ fetchingPreviewIDs NOTIFY fetchingPreviewIDsChanged)
    Q_PROPERTY(pinwell::PreviewMessageMap previewMessages READ previewMessages NOTIFY
                   previewMessagesChanged)
    Q_PROPERTY(pinwell::PlaceIconMap placeIcons READ placeIcons NOTIFY placeIconsChanged)

public:
    // Owned by whoever builds the previews and outliving them. Without a store and a fetcher no
    // preview is fetched, stored or loaded; without a fetcher no site icon is downloaded.
    struct Services {
        CueOperations& cues;
        LinkPreviewStoring* store = nullptr;
        std::shared_ptr<const LinkPreviewFetching> fetcher;
    };

    explicit LinkPreviews(Services services, QObject* parent = nullptr);
    ~LinkPreviews() override;

    // How site icons are loaded from the network (a URL, a byte cap, whether an image is
    // expected). Empty: the link-preview service's safe fetch.
    ResourceLoader placeIconResourceLoader;
    void setPlaceIconCache(PlaceIconCaching* cache) { m_placeIconCache = cache; }

    const SnapshotMap& linkPreviews() const { return m_linkPreviews; }
    const QSet<QUuid>& fetchingPreviewIDs() const { return m_fetchingPreviewIDs; }
    const PreviewMessageMap& previewMessages() const { return m_previewMessages; }
    const PlaceIconMap& placeIcons() const { return m_placeIcons; }

    // ---- Link previews (LinkPreviews.cpp). ----

    // The stored preview of a link cue, only while it belongs to the cue's link text.
    std::optional<LinkPreviewSnapshot> linkPreview(const Continuation& cue) const;
    // The preview kept for the cue, whatever its link is now.
    std::optional<LinkPreviewSnapshot> keptPreview(const QUuid& cueID) const;
    void fetchLinkPreview(const QUuid& cueID);
    void cancelLinkPreviewFetches();
    // Reads the stored previews of the cues as the first load gave them; the store drops those
    // of cues that are gone.
    QCoro::Task<void> loadStoredPreviews(QList<Continuation> loaded);
    // A cue came back (Undo) with the preview it had.
    void restorePreview(const QUuid& cueID, const LinkPreviewSnapshot& preview);
    // The cues went: their previews, fetches and messages go with them.
    void forgetCues(const QSet<QUuid>& cueIDs);
    // Every stored preview went.
    void clearPreviews();

    // ---- Site icons (LinkPreviewsPlaceIcons.cpp). ----

    // The site-icon key of a cue left at a website without an application; none otherwise.
    static std::optional<QString> placeIconKey(const Continuation& cue);
    // The site-icon key of a host in any of its forms ("www.München.de", "xn--mnchen-3ya.de"):
    // its ASCII form in lower case, without leading "www.", the one form the icon cache's
    // files, the icons' map and the fetcher all use.
    static QString placeIconKey(const QString& host);
    void requestPlaceIcon(const QString& key);
    // The icons of every listed cue that has a key.
    void requestPlaceIcons();

signals:
    void linkPreviewsChanged();
    void fetchingPreviewIDsChanged();
    void previewMessagesChanged();
    void placeIconsChanged();

private:
    // One link-preview fetch (see runLinkPreviewFetch).
    struct PreviewFetch {
        QUuid cueID;
        QUuid token;
        QString linkText;
        QUrl url;
        std::shared_ptr<const LinkPreviewFetching> fetcher;
        LinkPreviewStoring* store = nullptr;
        LinkPreviewCancellation cancellation;
    };

    void setLinkPreviews(const SnapshotMap& previews);
    void setFetchingPreviewIDs(const QSet<QUuid>& ids);
    void setPreviewMessages(const PreviewMessageMap& messages);
    void setPlaceIcons(const PlaceIconMap& icons);

    QCoro::Task<void> runLinkPreviewFetch(PreviewFetch fetch);
    QCoro::Task<void> storeLinkPreview(QUuid cueID, QUuid token, QString linkText,
                                       LinkPreviewStoring* store, LinkPreviewSnapshot snapshot);
    void finishLinkPreviewFetch(const QUuid& cueID, const QUuid& token);
    void forgetLinkPreviewState(const QUuid& cueID);
    void setFetchingPreview(const QUuid& cueID, bool fetching);
    void setPreviewMessage(const QUuid& cueID, const std::optional<QString>& message);
    QCoro::Task<void> loadPlaceIcon(QString key);
    void publishPlaceIcon(const QString& key, const QByteArray& data);

    CueOperations& m_cues;
    LinkPreviewStoring* m_store;
    std::shared_ptr<const LinkPreviewFetching> m_fetcher;

    SnapshotMap m_linkPreviews;
    QSet<QUuid> m_fetchingPreviewIDs;
    PreviewMessageMap m_previewMessages;
    QHash<QUuid, LinkPreviewCancellation> m_previewTasks;
    QHash<QUuid, QUuid> m_previewTokens;
    TaskChain m_previewChain;

    PlaceIconCaching* m_placeIconCache = nullptr;
    PlaceIconMap m_placeIcons;
    QSet<QString> m_placeIconRequests;
    TaskChain m_placeIconChain;
};

} // namespace pinwell
