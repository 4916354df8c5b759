#include "Pinwell/composer/FileFacts.h"

#include "Pinwell/services/VerifiedPreviewLease.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPointer>
#include <QThreadPool>
#include <coroutine>

namespace pinwell {
namespace {

template <typename R> struct BoundedState {
    std::optional<R> value;
    bool finished = false;
    std::coroutine_handle<> waiter;
    std::unique_ptr<platform::Timer> timer;

    void finish()
    {
        if (finished)
            return;
        finished = true;
        if (timer)
            timer->stop();
        if (auto handle = std::exchange(waiter, {}))
            handle.resume();
    }
};

// Holds a plain pointer: the coroutine frame keeps the state alive.
template <typename R> struct BoundedAwaiter {
    BoundedState<R>* state;
    bool await_ready() const noexcept { return state->finished; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { state->waiter = handle; }
    void await_resume() const noexcept {}
};

} // namespace

FileFacts::FileFacts(const platform::FileBookmarks& files, platform::Clock& clock,
                     std::chrono::milliseconds bound)
    : m_files(files), m_clock(clock), m_bound(bound), m_pool(new QThreadPool)
{
    m_pool->setMaxThreadCount(workerCount);
}

FileFacts::~FileFacts()
{
    // Reads that have not started are dropped; those under way get a moment to finish, as a
    // read of a healthy file does. A worker stuck on a hung mount can never be joined: its pool
    // is left to the end of the process rather than waited for.
    m_pool->clear();
    if (m_pool->waitForDone(int(shutdownGrace.count())))
        delete m_pool;
}

bool FileFacts::isIdle() const
{
    return m_pool->activeThreadCount() == 0;
}

template <typename R> QCoro::Task<std::optional<R>> FileFacts::bounded(std::function<R()> work)
{
    auto state = std::make_shared<BoundedState<R>>();
    state->timer = m_clock.makeTimer();
    state->timer->setSingleShot(true);
    std::weak_ptr<BoundedState<R>> weak = state;
    state->timer->onTimeout = [weak] {
        if (auto alive = weak.lock())
            alive->finish();
    };
    state->timer->start(m_bound);
    QPointer<QCoreApplication> home(QCoreApplication::instance());
    m_pool->start([weak, work = std::move(work), home]() mutable {
        R result = work();
        if (!home)
            return;
        QMetaObject::invokeMethod(
            home.data(),
            [weak, result = std::move(result)]() mutable {
                auto alive = weak.lock();
                if (!alive || alive->finished)
                    return;
                alive->value = std::move(result);
                alive->finish();
            },
            Qt::QueuedConnection);
    });
    co_await BoundedAwaiter<R>{state.get()};
    co_return std::move(state->value);
}

QCoro::Task<std::optional<FileCard>> FileFacts::card(QUrl url, QLocale locale)
{
    const platform::FileBookmarks& files = m_files;
    // Named, not a temporary in the co_await operand: GCC 12 would destroy that one twice.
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
