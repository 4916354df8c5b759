// The chain when the program shuts down with work in flight: every coroutine frame is freed,
// nothing resumes after an await whose result can no longer arrive, and nothing touches freed
// memory (the ASan build checks the last two).
#include "Pinwell/notch-model/TaskChain.h"
#include "Platform/Actor.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

using namespace pinwell;

namespace {

// A store whose calls run on an actor, like the cue repository. Its reads wait until the test
// opens them, so a read is still running whenever the test shuts something down, however the
// worker thread is scheduled.
struct Store {
    std::promise<void> opening;
    std::shared_future<void> opened = opening.get_future().share();
    bool isOpen = false;
    platform::Actor actor;

    ~Store() { open(); } // the actor finishes its queued reads before it stops
    Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    void open()
    {
        if (!std::exchange(isOpen, true))
            opening.set_value();
    }

    QCoro::Task<int> read()
    {
        return actor.run([opened = opened] {
            opened.wait();
            return 7;
        });
    }
};

struct Scene {
    int alive = 0;
    QStringList log;
    std::unique_ptr<Store> store = std::make_unique<Store>();
    std::unique_ptr<TaskChain> chain = std::make_unique<TaskChain>();

    QCoro::Task<void> load(QString name)
    {
        test::Alive frame(alive);
        const int value = co_await store->read();
        log.append(name + " read " + QString::number(value));
    }

    TaskChain::Operation operation(QString name)
    {
        return [this, name] { return load(name); };
    }

    // Waits for an operation from outside the chain, as the start-up waits for the first load.
    QCoro::Task<void> awaitTicket(ChainTicket ticket, QString name)
    {
        test::Alive frame(alive);
        co_await ticket.finished();
        log.append(name + " saw it finish");
    }

    // Queues two loads with a waiter each and lets the first one start.
    void startTwoLoads()
    {
        awaitTicket(chain->enqueue(operation("first")), "waiter of first");
        awaitTicket(chain->enqueue(operation("second")), "waiter of second");
        ASSERT_TRUE(test::spinUntil([&] { return chain->unfinishedCount() == 2 && alive == 3; }));
    }
};

TEST(TaskChainShutdown, framesAwaitingAGoneActorAreFreedWhicheverGoesFirst)
{
    for (const bool chainFirst : {true, false}) {
        SCOPED_TRACE(chainFirst ? "chain, then actor" : "actor, then chain");
        Scene scene;
        scene.startTwoLoads();
        // Shut down without another turn of the event loop: the first read's result is never
        // delivered.
        if (chainFirst) {
            scene.chain.reset();
            scene.store.reset();
        } else {
            scene.store.reset();
            scene.chain.reset();
        }
        EXPECT_EQ(scene.alive, 0) << "a suspended frame was left behind";
        EXPECT_TRUE(scene.log.isEmpty()) << scene.log.join(", ").toStdString();
        QCoreApplication::processEvents();
        EXPECT_TRUE(scene.log.isEmpty()) << scene.log.join(", ").toStdString();
    }
}

TEST(TaskChainShutdown, anOperationWhoseActorIsGoneStopsTheChain)
{
    Scene scene;
    scene.startTwoLoads();
    scene.store.reset();
    // The store the queued load would read is gone: it must not start.
    QCoreApplication::processEvents();
    EXPECT_TRUE(scene.log.isEmpty()) << scene.log.join(", ").toStdString();
    EXPECT_EQ(scene.alive, 1) << "only the waiter of the queued load is left";
    scene.chain.reset();
    EXPECT_EQ(scene.alive, 0);
}

TEST(TaskChainShutdown, aRunningOperationOutlivesItsChainWhileItsActorLives)
{
    Scene scene;
    scene.startTwoLoads();
    scene.chain.reset();
    EXPECT_EQ(scene.alive, 2) << "the queued load's waiter lets go with the chain";
    scene.store->open();
    ASSERT_TRUE(test::spinUntil([&] { return scene.alive == 0; }));
    EXPECT_EQ(scene.log, (QStringList{"first read 7", "waiter of first saw it finish"}));
}

} // namespace
