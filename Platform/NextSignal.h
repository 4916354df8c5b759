#pragma once

#include "Platform/AbandonedAwait.h"

#include <QObject>
#include <coroutine>
#include <memory>
#include <qcoro/qcorotask.h>

namespace pinwell::platform {

namespace detail {

struct NextSignalState {
    std::coroutine_handle<> waiter;
    bool fired = false;
    bool senderGone = false;
    QMetaObject::Connection signal;
    QMetaObject::Connection destroyed;

    void wake()
    {
        QObject::disconnect(signal);
        QObject::disconnect(destroyed);
        // Last: the waiter may end, and free this state, before resume() returns.
        if (const auto waiter = std::exchange(this->waiter, {}))
            waiter.resume();
    }
};

// The coroutine frame keeps the state alive.
struct NextSignalAwaiter {
    NextSignalState* state;
    bool await_ready() const noexcept { return state->fired || state->senderGone; }
    void await_suspend(std::coroutine_handle<> h) noexcept { state->waiter = h; }
    void await_resume() const
    {
        if (!state->fired)
            throw AbandonedAwait{};
    }
};

} // namespace detail

// Resumes the caller when `sender` next emits `signal` (its arguments are not kept). Unlike a
// plain signal await, it does not wait for good when the sender is destroyed first: the await
// then ends in AbandonedAwait, so the waiting coroutines unwind and their frames are freed; so
// does an await on a sender already gone (null).
template <typename Sender, typename Signal>
QCoro::Task<void> nextSignal(Sender* sender, Signal signal)
{
    if (!sender)
        throw AbandonedAwait{};
    auto state = std::make_shared<detail::NextSignalState>();
    detail::NextSignalState* s = state.get();
    s->signal = QObject::connect(sender, signal, sender, [s] {
        s->fired = true;
        s->wake();
    });
    s->destroyed = QObject::connect(sender, &QObject::destroyed, [s] {
        s->senderGone = true;
        s->wake();
    });
    detail::NextSignalAwaiter emitted{s};
    co_await emitted;
}

} // namespace pinwell::platform
