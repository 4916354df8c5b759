#pragma once

#include "Pinwell/details/ThumbnailResult.h"
#include "Pinwell/model/ContinuationPayload.h"
#include "Platform/Clock.h"
#include "Platform/FileBookmarks.h"

#include <QSize>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

namespace pinwell {

// The desktop's thumbnail cache, $XDG_CACHE_HOME/thumbnails.
QString defaultThumbnailFolder();

// How file pictures are made.
struct FileThumbnailOptions {
    // The freedesktop thumbnail cache ($XDG_CACHE_HOME/thumbnails); empty: not consulted.
    QString thumbnailFolder = defaultThumbnailFolder();
    // Thumbnails fit this box (320 x 128 at twice the pixel density).
    QSize size{640, 256};
    // Images whose decoding would need a larger buffer (4 bytes a pixel, before scaling,
    // for formats that cannot decode at a smaller scale) give the icon.
    qint64 allocationLimitBytes = 64LL * 1024 * 1024;
    std::chrono::milliseconds timeLimit{4000};
};

// Makes the picture of one file payload. The file is opened and examined only on a worker thread,
// never on the caller's: a hung network mount or a FIFO at the path cannot freeze the window, and
// a file that does not answer within the time limit gets its type's icon. Nothing is written.
class FileThumbnailGenerator {
public:
    enum class Picture { thumbnail, folder, typeIcon };
    struct Examined {
        Picture picture = Picture::typeIcon;
        QImage image; // the thumbnail
    };
    using Options = FileThumbnailOptions;
    // Blocking: examines the file behind the payload. Run on a worker only.
    using Examine = std::function<Examined(const ContinuationPayload&)>;

    FileThumbnailGenerator(const platform::FileBookmarks& files, platform::Clock& clock,
                           Options options = FileThumbnailOptions());
    // For tests: another examination, run on the same workers with the same time limit.
    FileThumbnailGenerator(Examine examine, platform::Clock& clock, Options options);

    // Main thread. Never fails: an unreadable, missing or slow file gives an icon.
    QCoro::Task<ThumbnailResult> generate(ContinuationPayload payload);

    static Examined examine(const ContinuationPayload& payload,
                            const platform::FileBookmarks& files, const Options& options);

private:
    // Workers are detached threads, so that one stuck in the kernel never holds up the program's
    // exit; more may run than generations (a stuck one keeps running after its time limit).
    static constexpr int maximumWorkers = 8;

    Examine m_examine;
    platform::Clock& m_clock;
    Options m_options;
    std::shared_ptr<std::atomic<int>> m_workersRunning = std::make_shared<std::atomic<int>>(0);
};

} // namespace pinwell
