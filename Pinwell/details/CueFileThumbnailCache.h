#pragma once

#include "Pinwell/details/ThumbnailResult.h"
#include "Pinwell/model/ContinuationPayload.h"
#include "Platform/Clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace pinwell {

// The pictures of file cues, shared by every view that shows one. A finished picture is kept for
// a minute (at most 128 of them); views that ask for the same file while it is being made share
// one generation; at most four generations run at once, the others wait in arrival order; a view
// that goes away withdraws its request. Main thread only; nothing is written to disk.
class CueFileThumbnailCache : public QObject {
    Q_OBJECT
public:
    static constexpr int maximumGenerations = 4;
    static constexpr int maximumEntries = 128;
    static constexpr qint64 lifetimeSeconds = 60;

    using Generate = std::function<QCoro::Task<ThumbnailResult>(ContinuationPayload)>;
    // Called exactly once: with the picture, or with none when the request was withdrawn.
    using Callback = std::function<void(std::optional<ThumbnailResult>)>;

    CueFileThumbnailCache(Generate generate, platform::Clock& clock, QObject* parent = nullptr);
    ~CueFileThumbnailCache() override;

    // The cached picture of a file payload, when one has not expired.
    std::optional<ThumbnailResult> cached(const ContinuationPayload& payload) const;

    // Asks for a file payload's picture. A cached one is handed over at once and the answer is a
    // null identity; otherwise the answer names the request for `withdraw`. A payload that is
    // not a file is answered with none at once.
    QUuid request(const ContinuationPayload& payload, Callback callback);
    // The caller no longer wants its picture: its callback gets none now. A generation that has
    // started still ends and its picture is cached.
    void withdraw(const QUuid& subscriber);

    // The picture as a coroutine; none for a payload that is not a file.
    QCoro::Task<std::optional<ThumbnailResult>> representation(ContinuationPayload payload);

    // The icon of the payload's type, from the extension of its display name alone: what views
    // show until the picture arrives.
    static QIcon nativeIcon(const ContinuationPayload& payload);

    int activeGenerations() const { return m_active; }
    int queuedRequests() const { return int(m_queue.size()); }
    int entryCount() const { return int(m_entries.size()); }

    // The cache key: the payload's JSON with sorted keys; empty for a payload that is not a file.
    static QByteArray key(const ContinuationPayload& payload);

private:
    struct Entry {
        ThumbnailResult result;
        QDateTime expires;
    };
    struct Request {
        ContinuationPayload payload;
        QList<std::pair<QUuid, Callback>> subscribers;
        bool started = false;
    };

    void drainQueue();
    QCoro::Task<void> runGeneration(QByteArray key, ContinuationPayload payload);
    void finishRequest(const QByteArray& key, const ThumbnailResult& result);

    Generate m_generate;
    platform::Clock& m_clock;
    QHash<QByteArray, Entry> m_entries;
    QHash<QByteArray, Request> m_requests;
    QHash<QUuid, QByteArray> m_subscriberKeys;
    QList<QByteArray> m_queue;
    int m_active = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace pinwell
