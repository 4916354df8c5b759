#pragma once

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

template <typename R> struct OffThreadState {
    std::optional<R> value;
    bool done = false;
    std::coroutine_handle<> waiter;
};

// Holds a plain pointer (GCC 12 destroys a braced temporary in a co_await operand twice); the
// coroutine frame keeps the state alive.
template <typename R> struct OffThreadAwaiter {
    OffThreadState<R>* state;
    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> h) noexcept { state->waiter = h; }
    void await_resume() const noexcept {}
};

template <typename R> QCoro::Task<R> awaitOffThread(std::shared_ptr<OffThreadState<R>> state)
{
    co_await OffThreadAwaiter<R>{state.get()};
    co_return std::move(*state->value);
}

} // namespace detail

// Runs `work` on a thread of the shared pool, so that blocking work (network, decoding) never
// holds up the calling thread. The caller resumes on its own thread, which must run an event
// loop. Calls run side by side, unlike an Actor's.
template <typename F> auto runOffThread(F work) -> QCoro::Task<std::invoke_result_t<F>>
{
    using R = std::invoke_result_t<F>;
    auto state = std::make_shared<detail::OffThreadState<R>>();
    QPointer<QObject> home(QAbstractEventDispatcher::instance());
    QThreadPool::globalInstance()->start([state, work = std::move(work), home]() mutable {
        state->value.emplace(work());
        QMetaObject::invokeMethod(
            home.data(),
            [state] {
                state->done = true;
                if (auto waiter = std::exchange(state->waiter, {}))
                    waiter.resume();
            },
            Qt::QueuedConnection);
    });
    return detail::awaitOffThread<R>(std::move(state));
}

} // namespace pinwell
