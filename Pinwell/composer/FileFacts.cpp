/*
 * Runs file reads on workers under two limits: a time bound per read and a fixed number of turns
 * for touching the file system. The public coroutines wrap their work in a function and pass it to
 * bounded, which counts it as running, waits for a turn, does the work and hands the turn back.
 * When the bound passes first, the caller gets nothing and the read is marked abandoned, which
 * drops it if it is still waiting. The turn state is shared by pointer, so it stays valid for
 * reads that outlast the FileFacts object.
 */
#include "Pinwell/composer/FileFacts.h"

#include "Pinwell/services/BoundedWork.h"
#include "Pinwell/services/VerifiedPreviewLease.h"

#include <QImageReader>
#include <QMimeDatabase>
#include <atomic>
#include <condition_variable>
#include <mutex>

namespace pinwell {

// The turns of the workers. A read waits for a free turn until its caller has given up on it.
struct FileFacts::Workers {
    // Guards freeTurns and closed, and is also held while an abandoned flag is set.
    std::mutex mutex;
    std::condition_variable changed;
    int freeTurns = workerCount;
    bool closed = false;
    // Counts reads waiting for a turn as well as those at work; atomic because isIdle reads it
    // without the mutex.
    std::atomic<int> running{0};

    // Takes a turn for a read; false when the read is no longer wanted.
    bool take(const std::atomic<bool>& abandoned)
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return freeTurns > 0 || abandoned || closed; });
        // Checked before the turn is taken, so an unwanted read gives up even when a turn is free.
        if (abandoned || closed)
            return false;
        --freeTurns;
        return true;
    }
    void giveBack()
    {
        {
            std::lock_guard lock(mutex);
            ++freeTurns;
        }
        // All are woken because waiters differ: a single wake-up could go to an abandoned read,
        // which leaves without using the turn.
        changed.notify_all();
    }
    void abandon(std::atomic<bool>& abandoned)
    {
        {
            // The flag is set under the mutex although it is atomic. Otherwise it could change
            // between a waiter's check and its sleep, and the notification would be missed.
            std::lock_guard lock(mutex);
            abandoned = true;
        }
        changed.notify_all();
    }
    void close()
    {
        {
            std::lock_guard lock(mutex);
            closed = true;
        }
        changed.notify_all();
    }
};

FileFacts::FileFacts(const platform::FileBookmarks& files, platform::Clock& clock,
                     std::chrono::milliseconds bound)
    : m_files(files), m_clock(clock), m_bound(bound), m_workers(std::make_shared<Workers>())
{
}

FileFacts::~FileFacts()
{
    // Reads still waiting for their turn are dropped; those under way end on their own.
    m_workers->close();
}

bool FileFacts::isIdle() const
{
    return m_workers->running == 0;
}

template <typename R> QCoro::Task<std::optional<R>> FileFacts::bounded(std::function<R()> work)
{
    // Kept here: the caller may still be waiting when this reader is gone.
    const std::shared_ptr<Workers> workers = m_workers;
    auto abandoned = std::make_shared<std::atomic<bool>>(false);
    // Raised before the work is handed over, so isIdle is already false while the read has yet to
    // start.
    ++workers->running;
    auto turn = [workers, abandoned, work = std::move(work)]() {
        std::optional<R> result;
        if (workers->take(*abandoned)) {
            result = work();
            workers->giveBack();
        }
        // Reached with or without a turn, which keeps the count balanced for dropped reads too.
        --workers->running;
        return result;
    };
    auto pending = runWithin(std::move(turn), m_clock, m_bound);
    auto answered = co_await pending;
    if (!answered) {
        // A read already at work is not interrupted; it finishes, returns its turn, and its result
        // goes unused.
        workers->abandon(*abandoned);
        co_return std::nullopt;
    }
    // There are two optionals: the outer one is empty when the bound passed, the inner one when
    // the read got no turn.
    co_return std::move(*answered);
}

QCoro::Task<std::optional<FileCard>> FileFacts::card(QUrl url, QLocale locale)
{
    const platform::FileBookmarks& files = m_files;
    // Captures copies of the arguments and a reference to the bookmarks, but not this object. The
    // bookmarks must therefore outlive any read still under way.
    std::function<FileCard()> work = [url, locale, &files] {
        return FileCard::read(url, files, locale);
    };
    auto card = co_await bounded<FileCard>(std::move(work));
    co_return card;
}

QCoro::Task<ShelfFileFacts> FileFacts::shelfFile(ContinuationPayload payload, bool withThumbnail)
{
    const platform::FileBookmarks& files = m_files;
    std::function<ShelfFileFacts()> work = [payload, &files, withThumbnail] {
        return readShelfFile(payload, files, withThumbnail);
    };
    auto facts = co_await bounded<ShelfFileFacts>(std::move(work));
    // No answer becomes the default facts, whose available is false.
    co_return facts.value_or(ShelfFileFacts{});
}

QCoro::Task<std::optional<QImage>> FileFacts::thumbnail(ContinuationPayload payload)
{
    const platform::FileBookmarks& files = m_files;
    std::function<ShelfFileFacts()> work = [payload, &files] {
        return readShelfFile(payload, files);
    };
    auto facts = co_await bounded<ShelfFileFacts>(std::move(work));
    if (!facts || !facts->available)
        co_return std::nullopt;
    co_return facts->thumbnail;
}

QCoro::Task<std::shared_ptr<FileFacts::DragLeases>>
FileFacts::dragLeases(QList<FileAttachment> items)
{
    const platform::FileBookmarks& files = m_files;
    std::function<std::shared_ptr<DragLeases>()> work = [items, &files] {
        return std::make_shared<DragLeases>(ShelfDrag::lease(items, files));
    };
    auto leases = co_await bounded<std::shared_ptr<DragLeases>>(std::move(work));
    co_return leases.value_or(nullptr);
}

ShelfFileFacts FileFacts::readShelfFile(const ContinuationPayload& payload,
                                        const platform::FileBookmarks& files, bool withThumbnail)
{
    ShelfFileFacts facts;
    // The lease is a local, so it is held until the type and the thumbnail have been read.
    auto lease = VerifiedPreviewLease::make(payload, files);
    if (!lease)
        return facts;
    facts.available = true;
    const QString path = lease.value()->reference().url.toLocalFile();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    facts.contentType = type.name();
    if (withThumbnail && type.name().startsWith(QLatin1String("image/")))
        facts.thumbnail = readThumbnail(path);
    return facts;
}

std::optional<QImage> FileFacts::readThumbnail(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    // A huge picture is decoded straight into thumbnail size, never whole.
    if (size.width() > thumbnailSide || size.height() > thumbnailSide)
        reader.setScaledSize(size.scaled(thumbnailSide, thumbnailSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace pinwell
