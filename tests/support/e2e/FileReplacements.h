#pragma once

#include <QFile>
#include <QString>
#include <sys/inotify.h>
#include <unistd.h>

// Counts how often a file is replaced, as an atomic save replaces it (a rename into its folder),
// seen from outside the program through inotify.
namespace pinwell::e2e {

class ReplacementCounter {
public:
    explicit ReplacementCounter(const QString& file)
        : m_name(QFile::encodeName(file.section('/', -1))),
          m_descriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // The moves out of the temporary files are watched too: each has a name of its own, so
        // the kernel never merges two replacements into one event.
        ::inotify_add_watch(m_descriptor, QFile::encodeName(file.section('/', 0, -2)).constData(),
                            IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~ReplacementCounter() { ::close(m_descriptor); }
    ReplacementCounter(const ReplacementCounter&) = delete;
    ReplacementCounter& operator=(const ReplacementCounter&) = delete;

    // The replacements seen so far.
    int count()
    {
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(m_descriptor, buffer, sizeof buffer);
            if (n <= 0)
                return m_count;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_MOVED_TO) && event->len > 0 && m_name == event->name)
                    ++m_count;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    QByteArray m_name;
    int m_descriptor;
    int m_count = 0;
};

} // namespace pinwell::e2e
