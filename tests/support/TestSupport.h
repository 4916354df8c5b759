#pragma once

#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <qcoro/qcorotask.h>

// Test failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace pinwell::test {

namespace detail {
template <typename T> QCoro::Task<void> keepResult(QCoro::Task<T> task, std::optional<T>* out)
{
    out->emplace(co_await std::move(task));
}
} // namespace detail

// Runs the event loop until the task finishes and returns its value (which need not be
// default-constructible, as QCoro::waitFor's must).
template <typename T> T await(QCoro::Task<T>&& task)
{
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor(std::move(task));
    } else {
        std::optional<T> out;
        QCoro::waitFor(detail::keepResult(std::move(task), &out));
        return std::move(*out);
    }
}

// Counts while it lives: a local of a coroutine shows whether its frame was freed.
struct Alive {
    explicit Alive(int& count) : count(count) { ++count; }
    ~Alive() { --count; }
    Alive(const Alive&) = delete;
    Alive& operator=(const Alive&) = delete;
    int& count;
};

// Processes queued events until the condition holds or the deadline passes; returns the condition.
bool spinUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = std::chrono::seconds(5));

// A temporary folder whose XDG variables point into it for the life of the object.
class ScopedXdgHome {
public:
    ScopedXdgHome();
    ~ScopedXdgHome();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldData, m_oldConfig, m_oldCache;
};

} // namespace pinwell::test
