#pragma once

#include "Pinwell/composer/FileCard.h"
#include "Pinwell/composer/ShelfDrag.h"
#include "Pinwell/model/ContinuationPayload.h"
#include "Platform/Clock.h"
#include "Platform/FileBookmarks.h"

#include <QImage>
#include <QLocale>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace pinwell {

// What the shelf shows of one file: whether it still is the file that was shelved, and its
// picture (a thumbnail of an image, else nothing: the view draws the type's icon).
struct ShelfFileFacts {
    bool available = false;
    std::optional<QImage> thumbnail;
    QString contentType;
};

// Reads facts about files (kind, size, availability, thumbnails) on worker threads, each within
// a time bound: a file on a hung mount answers "unknown" when the bound has passed, and the main
// thread never waits for it. At most `workerCount` reads touch the file system at once; a read
// that found no free turn within its bound gives up without touching it, so workers stuck on a
// hung mount never pile up past that count.
//
// The answers come back on the thread that asked, which must run an event loop.
class FileFacts {
public:
    static constexpr std::chrono::milliseconds defaultBound{1500};
    static constexpr int workerCount = 3;
    // Thumbnails are read at most this many pixels on their longer side.
    static constexpr int thumbnailSide = 192;

    FileFacts(const platform::FileBookmarks& files, platform::Clock& clock,
              std::chrono::milliseconds bound = defaultBound);
    ~FileFacts();
    FileFacts(const FileFacts&) = delete;
    FileFacts& operator=(const FileFacts&) = delete;

    // The card of the file at `url`; none when the bound passed first.
    QCoro::Task<std::optional<FileCard>> card(QUrl url, QLocale locale);
    // Whether the payload's file verifies, and its thumbnail unless `withThumbnail` is false;
    // unavailable when the bound passed.
    QCoro::Task<ShelfFileFacts> shelfFile(ContinuationPayload payload, bool withThumbnail = true);
    // The thumbnail of a verified image file; none otherwise or when the bound passed.
    QCoro::Task<std::optional<QImage>> thumbnail(ContinuationPayload payload);

    // Leases for dragging the items out (ShelfDrag::lease on a worker); none when the bound
    // passed first, and the leases made meanwhile are released.
    using DragLeases = platform::Result<ShelfDrag::Leases, QString>;
    QCoro::Task<std::shared_ptr<DragLeases>> dragLeases(QList<FileAttachment> items);

    const platform::FileBookmarks& files() const { return m_files; }
    // True when no worker is reading.
    bool isIdle() const;

    // The work itself, as it runs on a worker (public for the benchmark and the tests).
    static ShelfFileFacts readShelfFile(const ContinuationPayload& payload,
                                        const platform::FileBookmarks& files,
                                        bool withThumbnail = true);
    static std::optional<QImage> readThumbnail(const QString& path);

private:
    struct Workers;
    template <typename R> QCoro::Task<std::optional<R>> bounded(std::function<R()> work);

    const platform::FileBookmarks& m_files;
    platform::Clock& m_clock;
    std::chrono::milliseconds m_bound;
    // Shared with the workers, which may outlive this reader.
    std::shared_ptr<Workers> m_workers;
};

} // namespace pinwell
