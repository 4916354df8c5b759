#include "TaskChain.h"

#include "Platform/AbandonedAwait.h"

#include <QMetaObject>

namespace pinwell {

namespace {

// The coroutine frame keeps the state alive.
struct TicketAwaiter {
    ChainTicket::State* state;
    bool await_ready() const noexcept { return state->finished || state->abandoned; }
    void await_suspend(std::coroutine_handle<> h) { state->waiters.push_back(h); }
    void await_resume() const
    {
        if (state->abandoned)
            throw platform::AbandonedAwait{};
    }
};

void resumeWaiters(ChainTicket::State& state)
{
    const auto waiters = std::exchange(state.waiters, {});
    for (const auto waiter : waiters)
        waiter.resume();
}

void finish(ChainTicket::State& state)
{
    state.finished = true;
    resumeWaiters(state);
}

// The operation will never finish: its waiters unwind instead of waiting for good.
void abandon(ChainTicket::State& state)
{
    state.abandoned = true;
    resumeWaiters(state);
}

} // namespace

struct TaskChain::Core {
    struct Entry {
        Operation operation;
        std::shared_ptr<ChainTicket::State> state;
    };
    QObject context; // receives the queued starts; dies with the chain
    std::deque<Entry> queue;
    std::optional<ChainTicket> tail;
    bool running = false;
    bool startPosted = false;
    int unfinished = 0;
};

bool ChainTicket::isFinished() const
{
    return m_state->finished;
}

QCoro::Task<void> ChainTicket::finished() const
{
    const std::shared_ptr<State> state = m_state;
    TicketAwaiter ticket{state.get()};
    co_await ticket;
}

TaskChain::TaskChain() : m_core(std::make_shared<Core>())
{
}

TaskChain::~TaskChain()
{
    // The core goes with the chain, so these never start.
    for (Core::Entry& entry : std::exchange(m_core->queue, {}))
        abandon(*entry.state);
}

ChainTicket TaskChain::enqueue(Operation operation)
{
    auto state = std::make_shared<ChainTicket::State>();
    m_core->queue.push_back({std::move(operation), state});
    ++m_core->unfinished;
    m_core->tail = ChainTicket(state);
    postStart(m_core);
    return ChainTicket(state);
}

// Starts are always posted, never made inside the caller: an operation that finishes without
// suspending must not start the next one on its own stack.
void TaskChain::postStart(const std::shared_ptr<Core>& core)
{
    if (core->running || core->startPosted || core->queue.empty())
        return;
    core->startPosted = true;
    std::weak_ptr<Core> weak = core;
    QMetaObject::invokeMethod(
        &core->context,
        [weak] {
            if (auto core = weak.lock()) {
                core->startPosted = false;
                startNext(core);
            }
        },
        Qt::QueuedConnection);
}

std::optional<ChainTicket> TaskChain::tail() const
{
    return m_core->tail;
}

int TaskChain::unfinishedCount() const
{
    return m_core->unfinished;
}

void TaskChain::startNext(const std::shared_ptr<Core>& core)
{
    if (core->running || core->queue.empty())
        return;
    Core::Entry entry = std::move(core->queue.front());
    core->queue.pop_front();
    core->running = true;
    run(core, std::move(entry.operation), std::move(entry.state));
}

QCoro::Task<void> TaskChain::run(std::weak_ptr<Core> weak, Operation operation,
                                 std::shared_ptr<ChainTicket::State> state)
{
    try {
        co_await operation();
    } catch (const platform::AbandonedAwait&) {
        // The chain stays marked as running, so nothing queued after it starts.
        abandon(*state);
        co_return;
    }
    const std::shared_ptr<Core> core = weak.lock();
    if (core) {
        core->running = false;
        --core->unfinished;
    }
    finish(*state);
    if (core)
        postStart(core);
}

} // namespace pinwell
