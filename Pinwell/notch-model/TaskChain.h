#pragma once

#include <QObject>
#include <coroutine>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace pinwell {

// One operation's place in a TaskChain: a handle that any number of callers may keep and await.
class ChainTicket {
public:
    bool isFinished() const;
    // Resumes the caller once the operation has finished (at once when it already has). When
    // the operation will never finish (dropped with the chain, or what it awaited is gone), the
    // await ends in platform::AbandonedAwait and the caller unwinds without resuming.
    QCoro::Task<void> finished() const;

    // Shared by the chain and every copy of the ticket.
    struct State {
        bool finished = false;
        bool abandoned = false;
        std::vector<std::coroutine_handle<>> waiters;
    };

private:
    friend class TaskChain;
    explicit ChainTicket(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    std::shared_ptr<State> m_state;
};

// Runs asynchronous operations strictly one after another, in the order they were queued, on the
// thread that owns the chain. An operation starts only after the one before it has finished
// completely, and never inside the call that queues it: even on an empty chain it starts on a
// later turn of the event loop. Operations report their own failures; nothing is carried from
// one to the next, and nothing cancels a queued operation. Destroying the chain drops the
// operations that have not started; one that is running finishes on its own. An operation whose
// await can never complete (platform::AbandonedAwait) stops the chain: what it used is gone, so
// nothing queued after it starts.
class TaskChain {
public:
    using Operation = std::function<QCoro::Task<void>()>;

    TaskChain();
    ~TaskChain();
    TaskChain(const TaskChain&) = delete;
    TaskChain& operator=(const TaskChain&) = delete;

    ChainTicket enqueue(Operation operation);
    // The operation queued last, finished or not; none before the first. Awaiting it waits for
    // everything queued so far without joining the chain.
    std::optional<ChainTicket> tail() const;
    // Operations queued and not yet finished, the running one included.
    int unfinishedCount() const;

private:
    struct Core;
    static void postStart(const std::shared_ptr<Core>& core);
    static void startNext(const std::shared_ptr<Core>& core);
    static QCoro::Task<void> run(std::weak_ptr<Core> core, Operation operation,
                                 std::shared_ptr<ChainTicket::State> state);

    std::shared_ptr<Core> m_core;
};

} // namespace pinwell
