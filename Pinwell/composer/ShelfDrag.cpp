/*
 * Prepares the parts of a drag from shelved files. lease() comes first, since mimeData() and fan()
 * take their paths from the leases, not from the shelf items. Both keep the order of the leases.
 */
#include "Pinwell/composer/ShelfDrag.h"

#include <QDrag>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>

namespace pinwell {

platform::Result<ShelfDrag::Leases, QString> ShelfDrag::lease(const QList<FileAttachment>& items,
                                                              const platform::FileBookmarks& files)
{
    Leases leases;
    for (const FileAttachment& item : items) {
        auto made = VerifiedPreviewLease::make(
            ContinuationPayload::file(item.displayName, item.originalPath, item.bookmarkData),
            files);
        if (!made)
            return platform::fail(message(made.error()));
        leases.push_back(std::move(made).value());
    }
    return platform::ok(std::move(leases));
}

std::unique_ptr<QMimeData> ShelfDrag::mimeData(const Leases& leases)
{
    // Rebuilding each URL from its local path leaves a plain file URL without query or fragment.
    QList<QUrl> urls;
    for (const auto& lease : leases)
        urls.append(QUrl::fromLocalFile(lease->reference().url.toLocalFile()));
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}

QPixmap ShelfDrag::fan(const Leases& leases, qreal devicePixelRatio)
{
    constexpr int side = 48;
    constexpr int step = 4;
    const int count = int(leases.size());
    // Three files give 48 + 4 * 2 = 56 by 48 points, or 112 by 96 pixels at a ratio of 2. The max
    // keeps an empty list at 48 wide.
    QPixmap pixmap(QSize(side + step * std::max(0, count - 1), side) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QMimeDatabase mimes;
    // Painted last to first, so the first file ends up on top at the left edge.
    for (int j = count - 1; j >= 0; --j) {
        const QString path = leases[j]->reference().url.toLocalFile();
        // Matching by extension judges the name alone, without reading the file's content.
        const QMimeType type = mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
        QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
        if (icon.isNull())
            icon = QIcon::fromTheme(QStringLiteral("text-x-generic"));
        icon.paint(&painter, QRect(step * j, 0, side, side));
    }
    return pixmap;
}

Qt::DropAction ShelfDrag::exec(QDrag& drag)
{
    // Copy is the only action offered, so a drop target cannot choose to move the originals.
    return drag.exec(Qt::CopyAction, Qt::CopyAction);
}

} // namespace pinwell
