#pragma once

#include "support/TestSupport.h"

#include <QString>
#include <optional>
#include <ostream>
#include <qcoro/qcorotask.h>

// Internal linkage: another test header may print QString too.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace pinwell::test {

// Awaits a task whose value has no default constructor.
template <typename T> T awaitValue(QCoro::Task<T>&& task)
{
    std::optional<T> result;
    auto run = [](QCoro::Task<T> inner, std::optional<T>* out) -> QCoro::Task<void> {
        out->emplace(co_await std::move(inner));
    };
    await(run(std::move(task), &result));
    return std::move(*result);
}

} // namespace pinwell::test
