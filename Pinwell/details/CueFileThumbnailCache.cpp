/*
 * Hands out file pictures from a short-lived cache and makes those that are absent. A request goes
 * from m_queue to a running generation and ends in finishRequest, which stores the picture,
 * answers the subscribers and starts the next in line. The payload's key ties together the
 * entries, the requests and the queue, and m_subscriberKeys leads from a subscriber back to its
 * key. These must change together, since withdraw relies on them agreeing.
 */
#include "Pinwell/details/CueFileThumbnailCache.h"

#include "Pinwell/details/FileTypeIcon.h"

#include <QJsonDocument>
#include <coroutine>

namespace pinwell {

namespace {

// Links the callback of a request to the coroutine that waits for it. If the answer comes before
// co_await, answered is already true and the coroutine does not suspend.
struct Waiting {
    std::optional<ThumbnailResult> result;
    bool answered = false;
    std::coroutine_handle<> waiter;
};

struct WaitingAwaiter {
    Waiting* state;
    bool await_ready() const noexcept { return state->answered; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { state->waiter = handle; }
    void await_resume() const noexcept {}
};

} // namespace

CueFileThumbnailCache::CueFileThumbnailCache(Generate generate, platform::Clock& clock,
                                             QObject* parent)
    : QObject(parent), m_generate(std::move(generate)), m_clock(clock)
{
}

CueFileThumbnailCache::~CueFileThumbnailCache()
{
    *m_alive = false;
}

QByteArray CueFileThumbnailCache::key(const ContinuationPayload& payload)
{
    if (!payload.as<ContinuationPayload::File>())
        return {};
    // QJsonDocument writes object keys sorted.
    return QJsonDocument(toJson(payload)).toJson(QJsonDocument::Compact);
}

QIcon CueFileThumbnailCache::nativeIcon(const ContinuationPayload& payload)
{
    return fileTypeIcon(payload);
}

std::optional<ThumbnailResult>
CueFileThumbnailCache::cached(const ContinuationPayload& payload) const
{
    const QByteArray k = key(payload);
    if (k.isEmpty())
        return std::nullopt;
    const auto found = m_entries.constFind(k);
    // An expired entry is only ignored here; it stays in the table until a new picture replaces it
    // or it is evicted.
    if (found == m_entries.constEnd() || found->expires <= m_clock.now())
        return std::nullopt;
    return found->result;
}

QUuid CueFileThumbnailCache::request(const ContinuationPayload& payload, Callback callback)
{
    const QByteArray k = key(payload);
    if (k.isEmpty()) {
        callback(std::nullopt);
        return {};
    }
    if (auto result = cached(payload)) {
        callback(std::move(result));
        return {};
    }
    const QUuid subscriber = QUuid::createUuid();
    m_subscriberKeys.insert(subscriber, k);
    auto found = m_requests.find(k);
    // This also joins a generation that has started, even one whose earlier subscribers have all
    // withdrawn.
    if (found != m_requests.end()) {
        found->subscribers.append({subscriber, std::move(callback)});
    } else {
        m_requests.insert(k, Request{payload, {{subscriber, std::move(callback)}}, false});
        m_queue.append(k);
    }
    // If the generation finishes without suspending, the callback runs inside this call, before
    // the caller has the identity.
    drainQueue();
    return subscriber;
}

void CueFileThumbnailCache::withdraw(const QUuid& subscriber)
{
    // Taking the key makes a second withdrawal, or one after the answer, find nothing and return.
    const QByteArray k = m_subscriberKeys.take(subscriber);
    auto found = m_requests.find(k);
    if (k.isEmpty() || found == m_requests.end())
        return;
    Callback callback;
    for (qsizetype i = 0; i < found->subscribers.size(); ++i) {
        if (found->subscribers[i].first == subscriber) {
            callback = std::move(found->subscribers[i].second);
            found->subscribers.removeAt(i);
            break;
        }
    }
    if (found->subscribers.isEmpty() && !found->started) {
        m_requests.erase(found);
        m_queue.removeAll(k);
    }
    // Called last, when the tables agree again, because the callback may ask for another picture.
    if (callback)
        callback(std::nullopt);
}

QCoro::Task<std::optional<ThumbnailResult>>
CueFileThumbnailCache::representation(ContinuationPayload payload)
{
    auto state = std::make_shared<Waiting>();
    request(payload, [state](std::optional<ThumbnailResult> result) {
        state->result = std::move(result);
        state->answered = true;
        // The handle is cleared before resuming, so the coroutine can be resumed only once.
        if (auto waiter = std::exchange(state->waiter, {}))
            waiter.resume();
    });
    WaitingAwaiter answer{state.get()};
    co_await answer;
    co_return state->result;
}

void CueFileThumbnailCache::drainQueue()
{
    while (m_active < maximumGenerations && !m_queue.isEmpty()) {
        const QByteArray k = m_queue.takeFirst();
        auto found = m_requests.find(k);
        if (found == m_requests.end())
            continue;
        // The count and the flag must be set before the call: the coroutine starts at once and may
        // reach finishRequest within it, which lowers the count and removes the request. For the
        // same reason, found must not be used after the call.
        ++m_active;
        found->started = true;
        runGeneration(k, found->payload);
    }
}

QCoro::Task<void> CueFileThumbnailCache::runGeneration(QByteArray key, ContinuationPayload payload)
{
    // This copy of the flag outlives the cache. The destructor sets it to false, so a generation
    // that ends later touches no member.
    const std::shared_ptr<bool> alive = m_alive;
    auto generating = m_generate(std::move(payload));
    const ThumbnailResult result = co_await std::move(generating);
    if (*alive)
        finishRequest(key, result);
}

void CueFileThumbnailCache::finishRequest(const QByteArray& k, const ThumbnailResult& result)
{
    // Replacing an expired entry under the same key does not enlarge the table, so room is made
    // only for a new key, by dropping the entry that expires first.
    if (!m_entries.contains(k) && m_entries.size() >= maximumEntries) {
        auto earliest = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->expires < earliest->expires)
                earliest = it;
        m_entries.erase(earliest);
    }
    m_entries.insert(k, Entry{result, m_clock.now().addSecs(lifetimeSeconds)});
    // Taken out of the table before the callbacks run, so a callback that calls request or
    // withdraw does not change the list being walked.
    const Request request = m_requests.take(k);
    --m_active;
    for (const auto& [subscriber, callback] : request.subscribers) {
        m_subscriberKeys.remove(subscriber);
        callback(result);
    }
    drainQueue();
}

} // namespace pinwell
