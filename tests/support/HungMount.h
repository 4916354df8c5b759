/*
 * Wraps a fake file system and holds back threads that ask about certain paths. A test starts the
 * work on another thread, uses waiting() to see that it is stuck, and then calls release(). Calls
 * that do not go through block() are passed straight on.
 */
#pragma once

#include "Platform/fake/FakeFileBookmarks.h"

#include <condition_variable>
#include <mutex>

namespace pinwell::test {

// The file system as seen through a network mount that stops answering: every read of a path
// under /mnt/hung waits until the test lets it go.
class HungMount final : public platform::FileBookmarks {
public:
    // Only a reference is kept, so the wrapped object must outlive this one.
    explicit HungMount(const platform::FakeFileBookmarks& files) : m_files(files) {}

    // Lasting: nothing sets the flag back, so later reads pass without waiting. Held threads must
    // be released and gone before this object is destroyed.
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    int waiting() const
    {
        std::lock_guard lock(m_mutex);
        return m_waiting;
    }

    std::optional<platform::FileResourceValues> resourceValues(const QString& path) const override
    {
        block(path);
        return m_files.resourceValues(path);
    }
    bool volumeSupportsPersistentObjectIDs(const QString& path) const override
    {
        return m_files.volumeSupportsPersistentObjectIDs(path);
    }
    platform::Result<QByteArray, QString> createBookmark(const QString& path) const override
    {
        return m_files.createBookmark(path);
    }
    std::optional<platform::FileResourceValues>
    resourceValuesFromBookmark(const QByteArray& data) const override
    {
        return m_files.resourceValuesFromBookmark(data);
    }
    std::optional<platform::BookmarkResolution>
    resolveBookmark(const QByteArray& data) const override
    {
        auto resolution = m_files.resolveBookmark(data);
        // The path is known only once the bookmark is resolved, so the wait comes after; a
        // bookmark that does not resolve never waits.
        if (resolution)
            block(resolution->path);
        return resolution;
    }
    bool startAccessing(const QString& path) const override { return m_files.startAccessing(path); }
    void stopAccessing(const QString& path) const override { m_files.stopAccessing(path); }
    bool fileExists(const QString& path) const override
    {
        block(path);
        return m_files.fileExists(path);
    }

private:
    void block(const QString& path) const
    {
        if (!path.startsWith(QStringLiteral("/mnt/hung")))
            return;
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        // Waiting gives up the mutex, so waiting() and release() can still take it meanwhile.
        m_changed.wait(lock, [this] { return m_released; });
        --m_waiting;
    }

    const platform::FakeFileBookmarks& m_files;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    mutable int m_waiting = 0;
    bool m_released = false;
};

} // namespace pinwell::test
