#pragma once

#include "Platform/AbandonedAwait.h"

#include <QObject>
#include <QPointer>
#include <QThread>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>
#include <unordered_set>
#include <utility>

namespace pinwell::platform {

namespace detail {

struct ActorCallBase {
    bool done = false;
    bool abandoned = false;
    std::coroutine_handle<> waiter;

    // The result can no longer arrive: the waiting frame resumes into AbandonedAwait, which
    // unwinds it and every coroutine awaiting it, so nothing is left suspended for good.
    void abandon()
    {
        abandoned = true;
        if (const auto waiter = std::exchange(this->waiter, {}))
            waiter.resume();
    }
};

template <typename R> struct ActorCallState final : ActorCallBase {
    std::optional<R> value;
};
template <> struct ActorCallState<void> final : ActorCallBase {
};

// The coroutine frame keeps the state alive.
template <typename R> struct ActorCallAwaiter {
    ActorCallState<R>* state;
    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> h) noexcept { state->waiter = h; }
    void await_resume() const
    {
        if (state->abandoned)
            throw AbandonedAwait{};
    }
};

} // namespace detail

// Runs an object's work one call at a time on a worker thread of its own.
//
// `run(fn)` queues `fn` at the moment it is called, so calls run in the order they were made,
// whatever order their results are awaited in. The result is delivered back on the thread that
// created the actor (the main thread in the program) and resumes the awaiting coroutine there.
// State that `fn` touches must only ever be touched from inside `run`.
class Actor {
public:
    Actor();
    // Finishes the calls already queued, then stops the worker. The results of those calls are
    // dropped: an await of one ends in AbandonedAwait, so the awaiting coroutines unwind (their
    // frames are freed, no code after the await runs), and a task dropped unawaited is freed.
    ~Actor();
    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;

    template <typename F> auto run(F fn) -> QCoro::Task<std::invoke_result_t<F>>
    {
        using R = std::invoke_result_t<F>;
        auto state = std::make_shared<detail::ActorCallState<R>>();
        m_pending->insert(state.get());
        post([state, fn = std::move(fn), home = QPointer<QObject>(m_home.get()),
              pending = m_pending]() mutable {
            if constexpr (std::is_void_v<R>)
                fn();
            else
                state->value.emplace(fn());
            deliver(home, [state, pending = std::move(pending)] {
                pending->erase(state.get());
                state->done = true;
                if (auto waiter = std::exchange(state->waiter, {}))
                    waiter.resume();
            });
        });
        return awaitResult<R>(std::move(state));
    }

    // True on the actor's own worker thread: lets code assert where it runs.
    bool isWorkerThread() const;

private:
    // Kept apart from run() so that the job is queued when run() is called.
    template <typename R>
    static QCoro::Task<R> awaitResult(std::shared_ptr<detail::ActorCallState<R>> state)
    {
        detail::ActorCallAwaiter<R> answer{state.get()};
        co_await answer;
        if constexpr (!std::is_void_v<R>)
            co_return std::move(*state->value);
    }

    void post(std::function<void()> job);
    static void deliver(const QPointer<QObject>& home, std::function<void()> job);

    // Calls whose result has not reached the home thread yet; touched only there.
    std::shared_ptr<std::unordered_set<detail::ActorCallBase*>> m_pending =
        std::make_shared<std::unordered_set<detail::ActorCallBase*>>();
    std::unique_ptr<QObject> m_home;
    QThread m_thread;
    QObject* m_worker = nullptr;
};

} // namespace pinwell::platform
