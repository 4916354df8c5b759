#pragma once

#include "Platform/Clock.h"
#include "Platform/ThreadHandOff.h"

#include <QAbstractEventDispatcher>
#include <QMetaObject>
#include <QPointer>
#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <thread>
#include <type_traits>
#include <utility>

namespace pinwell {

namespace detail {

template <typename R> struct BoundedWorkState {
    std::optional<R> value;
    bool done = false;
    std::coroutine_handle<> waiter;

    void finish()
    {
        if (done)
            return;
        done = true;
        if (auto resume = std::exchange(waiter, {}))
            resume.resume();
    }
};

// Holds a plain pointer: the coroutine frame keeps the state alive.
template <typename R> struct BoundedWorkAwaiter {
    BoundedWorkState<R>* state;
    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { state->waiter = handle; }
    void await_resume() const noexcept {}
};

} // namespace detail

// Runs blocking file work (a path on a hung network mount, a FIFO) on a thread of its own and
// resumes the caller on its own thread, which runs an event loop, with the result; or with none
// once `limit` has passed on `clock`, so the caller never waits longer than that. A worker stuck
// in the kernel is left behind (detached: it never holds up the program's exit) and its late
// result is dropped. `work` must own or outlive everything it touches.
template <typename F>
auto runWithin(F work, platform::Clock& clock, std::chrono::milliseconds limit)
    -> QCoro::Task<std::optional<std::invoke_result_t<F>>>
{
    using R = std::invoke_result_t<F>;
    auto state = std::make_shared<detail::BoundedWorkState<R>>();
    QPointer<QObject> home(QAbstractEventDispatcher::instance());
    std::thread([state, home, work = std::move(work)]() mutable {
        auto result = std::make_shared<std::optional<R>>(work());
        platform::postTo(home.data(), [state, result] {
            if (state->done)
                return; // too late: the caller went on without it
            state->value = std::move(*result);
            state->finish();
        });
    }).detach();
    const std::unique_ptr<platform::Timer> deadline = clock.makeTimer();
    deadline->setSingleShot(true);
    deadline->onTimeout = [state, home] {
        platform::postTo(home.data(), [state] { state->finish(); });
    };
    deadline->start(limit);
    detail::BoundedWorkAwaiter<R> answer{state.get()};
    co_await answer;
    deadline->stop();
    co_return std::move(state->value);
}

} // namespace pinwell
