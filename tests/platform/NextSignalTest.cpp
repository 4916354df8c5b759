#include "Platform/NextSignal.h"
#include "support/TestSupport.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>

using namespace pinwell::platform;

TEST(NextSignal, resumesOnTheNextEmissionOrUnwindsWhenTheSenderGoes)
{
    for (const bool emits : {true, false}) {
        SCOPED_TRACE(emits ? "emitted" : "sender destroyed");
        int alive = 0;
        int resumed = 0;
        auto sender = std::make_unique<QObject>();
        const auto waiter = [&]() -> QCoro::Task<void> {
            pinwell::test::Alive frame(alive);
            co_await nextSignal(sender.get(), &QObject::objectNameChanged);
            ++resumed;
        };
        waiter();
        EXPECT_EQ(alive, 1);
        if (emits) {
            sender->setObjectName("first");
            sender->setObjectName("second");
        }
        sender.reset();
        EXPECT_EQ(alive, 0) << "the waiting frame was left behind";
        EXPECT_EQ(resumed, emits ? 1 : 0);
    }
}

TEST(NextSignal, aSenderAlreadyGoneEndsTheAwaitAtOnce)
{
    int alive = 0;
    bool resumed = false;
    const auto waiter = [&]() -> QCoro::Task<void> {
        pinwell::test::Alive frame(alive);
        co_await nextSignal(static_cast<QObject*>(nullptr), &QObject::objectNameChanged);
        resumed = true;
    };
    waiter();
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(resumed);
}
