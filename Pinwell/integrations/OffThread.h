#pragma once

#include "Pinwell/services/BoundedWork.h"
#include "Platform/ThreadHandOff.h"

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
    platform::startOn(*QThreadPool::globalInstance(),
                      [state, work = std::move(work), home]() mutable {
                          state->value.emplace(work());
                          platform::postTo(home.data(), [state] { state->finish(); });
                      });
    return detail::awaitOffThread<R>(std::move(state));
}

} // namespace pinwell
