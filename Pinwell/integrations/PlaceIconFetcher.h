#pragma once

#include "Pinwell/integrations/LinkPreviewService.h"

#include <QByteArray>
#include <QStringList>
#include <memory>
#include <optional>

namespace pinwell {

// Finds a website's icon: the icon its page declares, else "/favicon.ico" of the host or of its
// registrable parent. Keeps no state; every result is a prepared icon (PNG, at most 64 px).
struct PlaceIconFetcher {
    std::shared_ptr<const LinkPreviewFetching> preview;
    ResourceLoader load;

    // `host` is an icon key: lower-cased, without a leading "www.". Never fails; nothing when
    // no icon was found. Cancelling skips the remaining candidates.
    QCoro::Task<std::optional<QByteArray>>
    fetchIcon(QString host, LinkPreviewCancellation cancellation = {}) const;

    // The hosts whose "/favicon.ico" is tried, in order.
    static QStringList faviconHosts(const QString& host);
};

} // namespace pinwell
