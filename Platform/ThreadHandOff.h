#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>
#include <utility>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace pinwell::platform {

// Work handed to another thread through one of Qt's queues (a queued call, a thread pool) sees
// everything the handing thread did before: the queue is guarded by a lock. That lock lives in
// Qt's own library, which a ThreadSanitizer build does not instrument, so the build is told of
// the order here; in every other build these marks are empty.
inline void markHandOff([[maybe_unused]] const void* channel)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void*>(channel));
#endif
}

inline void markTakeOver([[maybe_unused]] const void* channel)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void*>(channel));
#endif
}

// Qt copies the job into a call object of its own after the hand-off is marked and before the
// job is queued; only the queue's lock orders those writes with the other thread, so they are
// left unrecorded.
template <typename Enqueue> void enqueueUnrecorded(Enqueue enqueue)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_ignore_thread_begin();
    enqueue();
    __tsan_ignore_thread_end();
#else
    enqueue();
#endif
}

// Queues `job` to run on `receiver`'s thread, as a queued QMetaObject::invokeMethod does; a null
// receiver drops it.
template <typename F> void postTo(QObject* receiver, F job)
{
    if (!receiver)
        return;
    markHandOff(receiver);
    enqueueUnrecorded([&] {
        QMetaObject::invokeMethod(
            receiver,
            [receiver, job = std::move(job)]() mutable {
                markTakeOver(receiver);
                job();
            },
            Qt::QueuedConnection);
    });
}

// Starts `job` on a thread of `pool`.
template <typename F> void startOn(QThreadPool& pool, F job)
{
    markHandOff(&pool);
    enqueueUnrecorded([&] {
        pool.start([pool = &pool, job = std::move(job)]() mutable {
            markTakeOver(pool);
            job();
            markHandOff(pool);
        });
    });
}

// Waits until every job started on `pool` has ended; what they did is seen afterwards.
inline void waitForJobs(QThreadPool& pool)
{
    pool.waitForDone();
    markTakeOver(&pool);
}

} // namespace pinwell::platform
