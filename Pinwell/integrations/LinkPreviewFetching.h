#pragma once

#include "Pinwell/model/LinkPreviewSnapshot.h"
#include "Platform/Result.h"

#include <QUrl>
#include <atomic>
#include <memory>
#include <qcoro/qcorotask.h>

namespace pinwell {

enum class LinkPreviewFailure { unsafeURL, unavailable, tooLarge };

// Why a fetch gave no result: one of the fetcher's own refusals, the deadline, a transport or
// TLS failure (curl's code), or cancellation by the caller.
struct LinkPreviewError {
    enum class Kind { failure, timedOut, transport, cancelled };
    Kind kind = Kind::failure;
    LinkPreviewFailure failure = LinkPreviewFailure::unavailable;
    int transportCode = 0;

    static LinkPreviewError of(LinkPreviewFailure f) { return {Kind::failure, f, 0}; }
    static LinkPreviewError timedOut() { return {Kind::timedOut, {}, 0}; }
    static LinkPreviewError transport(int code) { return {Kind::transport, {}, code}; }
    static LinkPreviewError cancelled() { return {Kind::cancelled, {}, 0}; }
    bool is(LinkPreviewFailure f) const { return kind == Kind::failure && failure == f; }

    bool operator==(const LinkPreviewError&) const = default;
};

// Shared between a caller and the fetches it started; cancelling stops them at the next check
// (before each request, after name resolution, for every piece of the body, between steps).
class LinkPreviewCancellation {
public:
    void cancel() { m_cancelled->store(true); }
    bool isCancelled() const { return m_cancelled->load(); }

private:
    std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
};

class LinkPreviewFetching {
public:
    virtual ~LinkPreviewFetching() = default;
    virtual QCoro::Task<platform::Result<LinkPreviewContent, LinkPreviewError>>
    fetchPreview(QUrl url, LinkPreviewCancellation cancellation = {}) const = 0;
};

} // namespace pinwell
