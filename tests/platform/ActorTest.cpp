#include "Platform/Actor.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <vector>

using namespace pinwell::platform;
using pinwell::test::await;

namespace {

// An actor-backed counter: its state is only touched inside run().
class Journal {
public:
    QCoro::Task<int> append(int value, int workMs = 0)
    {
        return m_actor.run([this, value, workMs] {
            if (workMs)
                QThread::msleep(workMs);
            m_entries.push_back(value);
            m_onWorker = m_onWorker && m_actor.isWorkerThread();
            return int(m_entries.size());
        });
    }
    QCoro::Task<std::vector<int>> entries()
    {
        return m_actor.run([this] { return m_entries; });
    }
    bool allOnWorker() const { return m_onWorker; }

private:
    Actor m_actor;
    std::vector<int> m_entries;
    bool m_onWorker = true;
};

QCoro::Task<std::vector<int>> appendThree(Journal& journal, std::vector<int>& resumedOn)
{
    // Started before any is awaited: the first call is slow, so a wrong order would show.
    auto a = journal.append(1, 30);
    auto b = journal.append(2);
    auto c = journal.append(3);
    resumedOn.push_back(co_await c);
    resumedOn.push_back(co_await a);
    resumedOn.push_back(co_await b);
    auto all = co_await journal.entries();
    co_return all;
}

} // namespace

TEST(Actor, runsCallsInTheOrderTheyWereMade)
{
    Journal journal;
    std::vector<int> sizes;
    EXPECT_EQ(await(appendThree(journal, sizes)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sizes, (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(journal.allOnWorker());
}

TEST(Actor, resumesOnTheCallingThread)
{
    Actor actor;
    QThread* resumedOn = nullptr;
    QThread* ranOn = nullptr;
    auto task = [&]() -> QCoro::Task<void> {
        auto job = [&] { ranOn = QThread::currentThread(); };
        co_await actor.run(job);
        resumedOn = QThread::currentThread();
    };
    await(task());
    EXPECT_NE(ranOn, QThread::currentThread());
    EXPECT_EQ(resumedOn, QThread::currentThread());
}

TEST(Actor, finishesQueuedCallsBeforeItStops)
{
    std::atomic<int> ran{0};
    {
        Actor actor;
        for (int i = 0; i < 20; ++i)
            actor.run([&] {
                QThread::msleep(1);
                ++ran;
            });
    }
    EXPECT_EQ(ran.load(), 20);
}

TEST(Actor, carriesMoveOnlyResults)
{
    Actor actor;
    auto result = await(actor.run([] { return std::make_unique<int>(7); }));
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, 7);
}

TEST(ActorShutdown, aDroppedOrAwaitedCallWhoseResultCannotArriveIsFreed)
{
    int alive = 0;
    bool resumed = false;
    auto actor = std::make_unique<Actor>();
    const auto reader = [&]() -> QCoro::Task<void> {
        pinwell::test::Alive frame(alive);
        co_await actor->run([] { return 1; });
        resumed = true;
    };
    reader();                                      // awaited inside a task nobody keeps
    auto kept = reader();                          // awaited inside a task that is still held
    (void)actor->run([] { return 1; });            // dropped unawaited
    auto unawaited = actor->run([] { return 1; }); // held, never awaited
    EXPECT_EQ(alive, 2);
    actor.reset();
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(kept.isReady());
    EXPECT_TRUE(unawaited.isReady());
}
