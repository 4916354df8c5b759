#pragma once

#include "Pinwell/services/BoundedWork.h"

#include <QAbstractEventDispatcher>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <coroutine>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>
#include <utility>

namespace pinwell {

namespace detail {

template <typename R> QCoro::Task<R> awaitOffThread(std::shared_ptr<BoundedWorkState<R>> state)
{
    BoundedWorkAwaiter<R> answer{state.get()};
    co_await answer;
    co_return std::move(*state->value);
}

} // namespace detail

// Runs `work` on a thread of the shared pool, so that blocking work (network, decoding) never
// holds up the calling thread. The caller resumes on its own thread, which must run an event
// loop. Calls run side by side, unlike an Actor's.
template <typename F> auto runOffThread(F work) -> QCoro::Task<std::invoke_result_t<F>>
{
    using R = std::invoke_result_t<F>;
    auto state = std::make_shared<detail::BoundedWorkState<R>>();
    QPointer<QObject> home(QAbstractEventDispatcher::instance());
    QThreadPool::globalInstance()->start([state, work = std::move(work), home]() mutable {
        state->value.emplace(work());
        QMetaObject::invokeMethod(
            home.data(), [state] { state->finish(); }, Qt::QueuedConnection);
    });
    return detail::awaitOffThread<R>(std::move(state));
}

} // namespace pinwell
