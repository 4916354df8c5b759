#pragma once

#include <optional>
#include <qcoro/qcorotask.h>

namespace pinwell::test {

namespace detail {
template <typename T> QCoro::Task<void> keepResult(QCoro::Task<T> task, std::optional<T>* out)
{
    out->emplace(co_await std::move(task));
}
} // namespace detail

// Runs the event loop until the task finishes; for results that cannot be default-constructed.
template <typename T> T awaitResult(QCoro::Task<T>&& task)
{
    std::optional<T> out;
    QCoro::waitFor(detail::keepResult(std::move(task), &out));
    return std::move(*out);
}

} // namespace pinwell::test
