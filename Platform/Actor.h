#pragma once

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

namespace pinwell::platform {

namespace detail {

struct ActorCallBase {
    bool done = false;
    std::coroutine_handle<> waiter;
    // Frees the waiting frame when its task was dropped unawaited, so nothing is left suspended
    // for good once the result can no longer arrive.
    virtual void abandon() = 0;

protected:
    ~ActorCallBase() = default;
};

template <typename R> struct ActorCallAbandon : ActorCallBase {
    void abandon() override
    {
        const auto waiter = std::exchange(this->waiter, {});
        if (!waiter)
            return;
        using Promise = typename QCoro::Task<R>::promise_type;
        auto& promise = std::coroutine_handle<Promise>::from_address(waiter.address()).promise();
        if (promise.hasAwaitingCoroutine())
            return;
        // A task that still exists destroys the frame itself once the flag is set.
        if (promise.setDestroyHandle())
            waiter.destroy();
    }
};

template <typename R> struct ActorCallState final : ActorCallAbandon<R> {
    std::optional<R> value;
};
template <> struct ActorCallState<void> final : ActorCallAbandon<void> {
};

// Holds a plain pointer: GCC 12 destroys a braced temporary in a co_await operand twice, so
// awaiters must be trivially destructible. The coroutine frame keeps the state alive.
template <typename R> struct ActorCallAwaiter {
    ActorCallState<R>* state;
    bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> h) noexcept { state->waiter = h; }
    void await_resume() const noexcept {}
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
    // Finishes the calls already queued, then stops the worker. A call whose result is still
    // being awaited when the actor goes never resumes its caller; one whose task was dropped
    // unawaited is freed.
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
        co_await detail::ActorCallAwaiter<R>{state.get()};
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
