#include "TaskChain.h"

#include <QMetaObject>

namespace pinwell {

namespace {

// Holds a plain pointer (GCC 12 destroys a braced temporary in a co_await operand twice); the
// coroutine frame keeps the state alive.
struct TicketAwaiter {
    bool* finished;
    std::vector<std::coroutine_handle<>>* waiters;
    bool await_ready() const noexcept { return *finished; }
    void await_suspend(std::coroutine_handle<> h) { waiters->push_back(h); }
    void await_resume() const noexcept {}
};

void finish(ChainTicket::State& state)
{
    state.finished = true;
    const auto waiters = std::exchange(state.waiters, {});
    for (const auto waiter : waiters)
        waiter.resume();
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
    co_await TicketAwaiter{&state->finished, &state->waiters};
}

TaskChain::TaskChain() : m_core(std::make_shared<Core>())
{
}

TaskChain::~TaskChain() = default;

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
    co_await operation();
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
