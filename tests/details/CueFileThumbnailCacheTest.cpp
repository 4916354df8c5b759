// The shared cache of file pictures: sharing, the limit of four generations, withdrawal and
// expiry, driven by a generation that the test finishes by hand.
#include "Pinwell/details/CueFileThumbnailCache.h"
#include "Platform/AbandonedAwait.h"
#include "Platform/fake/FakeClock.h"
#include "support/TestSupport.h"

#include <QColor>
#include <coroutine>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// The path follows from the name, so equal names give equal payloads and stand for the same file
// in these tests.
ContinuationPayload fileNamed(const QString& name)
{
    return ContinuationPayload::file(name, QStringLiteral("/home/me/") + name);
}

// The colour tells results apart: comparing with picture(Qt::red) shows which generation an answer
// came from.
ThumbnailResult picture(Qt::GlobalColor color)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    return {image, true};
}

// Generations that wait until the test ends them.
struct ManualGenerations {
    // Shared by the started list and the generation's coroutine, so it lives as long as either
    // needs it. An empty result means the generation is still running.
    struct Pending {
        QString name;
        std::optional<ThumbnailResult> result;
        std::coroutine_handle<> waiter;
        bool abandoned = false;
    };
    // Suspends the generation until a result is there. When it was abandoned, resuming throws,
    // which unwinds the coroutine instead of letting it read a result that was never set.
    struct Awaiter {
        Pending* pending;
        bool await_ready() const noexcept { return pending->result.has_value(); }
        void await_suspend(std::coroutine_handle<> h) noexcept { pending->waiter = h; }
        void await_resume() const
        {
            if (pending->abandoned)
                throw platform::AbandonedAwait{};
        }
    };

    // In order of starting, and finished ones stay in, so its size is the number of generations
    // ever started.
    std::vector<std::shared_ptr<Pending>> started;

    // Generations the test left running end without a result, so that their frames are freed.
    ~ManualGenerations()
    {
        for (auto& pending : started)
            if (auto waiter = std::exchange(pending->waiter, {})) {
                // Must be set before resuming, because await_resume reads it at once.
                pending->abandoned = true;
                waiter.resume();
            }
    }

    // The lambda points to this object, which therefore has to outlive its use by the cache. The
    // payload is taken by value so that the coroutine owns it, and after the wait only locals are
    // used, not the capture.
    CueFileThumbnailCache::Generate function()
    {
        return [this](ContinuationPayload payload) -> QCoro::Task<ThumbnailResult> {
            auto pending = std::make_shared<Pending>();
            pending->name = payload.as<ContinuationPayload::File>()->displayName;
            started.push_back(pending);
            Awaiter finished{pending.get()};
            co_await finished;
            co_return *pending->result;
        };
    }
    // Ends the oldest unfinished generation of that name. Finished ones are skipped, so a file
    // made a second time can be ended again.
    void finish(const QString& name, const ThumbnailResult& result)
    {
        for (auto& pending : started)
            if (pending->name == name && !pending->result) {
                // The result comes first, since the resumed coroutine reads it during the resume
                // call.
                pending->result = result;
                if (auto waiter = std::exchange(pending->waiter, {}))
                    waiter.resume();
                // Resuming can start a queued generation, which appends to started and may move
                // its elements. The loop must not go on after that.
                return;
            }
        FAIL() << "no running generation for " << name.toStdString();
    }
};

struct Cache : ::testing::Test {
    platform::FakeClock clock;
    ManualGenerations generations;
    // Declared after the clock and the generations because it is built from both, and so destroyed
    // before them.
    CueFileThumbnailCache cache{generations.function(), clock};

    // Asks and keeps every answer.
    std::vector<std::optional<ThumbnailResult>>* ask(const QString& name, QUuid* id = nullptr)
    {
        auto* answers = &m_answers.emplace_back();
        const QUuid subscriber = cache.request(
            fileNamed(name), [answers](auto result) { answers->push_back(std::move(result)); });
        if (id)
            *id = subscriber;
        return answers;
    }

private:
    // A list, because the callbacks keep pointers to its elements and a list never moves them when
    // it grows.
    std::list<std::vector<std::optional<ThumbnailResult>>> m_answers;
};

} // namespace

// The answer is empty and arrives within the request call itself, with no generation started and
// no entry stored.
TEST_F(Cache, otherKindsGetNothingAndLeaveTheCacheAlone)
{
    for (const auto& payload : {ContinuationPayload::note("n"), ContinuationPayload::link("x"),
                                ContinuationPayload::checklist({})}) {
        std::vector<std::optional<ThumbnailResult>> answers;
        cache.request(payload, [&](auto result) { answers.push_back(result); });
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_FALSE(answers[0].has_value());
    }
    EXPECT_TRUE(generations.started.empty());
    EXPECT_EQ(cache.entryCount(), 0);
}

TEST_F(Cache, twoViewsOfOneFileShareOneGeneration)
{
    auto* first = ask("a.png");
    auto* second = ask("a.png");
    ASSERT_EQ(generations.started.size(), 1u);
    generations.finish("a.png", picture(Qt::red));
    ASSERT_EQ(first->size(), 1u);
    ASSERT_EQ(second->size(), 1u);
    EXPECT_EQ(*first->at(0), picture(Qt::red));
    EXPECT_EQ(*second->at(0), picture(Qt::red));
}

TEST_F(Cache, atMostFourGenerationsRunAndTheFifthStartsWhenOneEnds)
{
    for (const char* name : {"1.png", "2.png", "3.png", "4.png", "5.png"})
        ask(name);
    EXPECT_EQ(generations.started.size(), 4u);
    EXPECT_EQ(cache.activeGenerations(), 4);
    EXPECT_EQ(cache.queuedRequests(), 1);
    // One of four ends and the queued one takes its place, so four are active again and five have
    // been started in all.
    generations.finish("2.png", picture(Qt::blue));
    ASSERT_EQ(generations.started.size(), 5u);
    EXPECT_EQ(generations.started.back()->name, "5.png");
    EXPECT_EQ(cache.activeGenerations(), 4);
}

TEST_F(Cache, aWaitingRequestWithdrawnByItsOnlyCallerIsDroppedWithoutAGeneration)
{
    // All four places must be taken first, or the fifth request would start at once instead of
    // waiting.
    for (const char* name : {"1.png", "2.png", "3.png", "4.png"})
        ask(name);
    QUuid id;
    auto* answers = ask("5.png", &id);
    cache.withdraw(id);
    ASSERT_EQ(answers->size(), 1u);
    EXPECT_FALSE(answers->at(0).has_value());
    EXPECT_EQ(cache.queuedRequests(), 0);
    // A place becomes free, but the queue is empty, so the number started stays at 4.
    generations.finish("1.png", picture(Qt::red));
    EXPECT_EQ(generations.started.size(), 4u);
}

TEST_F(Cache, aRunningGenerationOutlivesItsWithdrawnCallerAndIsCached)
{
    QUuid id;
    auto* answers = ask("a.png", &id);
    cache.withdraw(id);
    ASSERT_EQ(answers->size(), 1u);
    EXPECT_FALSE(answers->at(0).has_value());
    // The result goes into the cache only; the caller already had its empty answer when it
    // withdrew.
    generations.finish("a.png", picture(Qt::green));
    EXPECT_EQ(answers->size(), 1u) << "a withdrawn caller is answered once";
    clock.advance(std::chrono::seconds(59));
    auto* later = ask("a.png");
    ASSERT_EQ(later->size(), 1u);
    EXPECT_EQ(*later->at(0), picture(Qt::green));
    EXPECT_EQ(generations.started.size(), 1u);
}

TEST_F(Cache, aResultIsServedForSixtySecondsThenMadeAgain)
{
    ask("a.png");
    generations.finish("a.png", picture(Qt::red));
    // One millisecond short of the limit it is still served; at exactly 60,000 ms it is not.
    // Asking at 59,999 ms does not extend the time.
    clock.advance(std::chrono::milliseconds(59'999));
    EXPECT_EQ(ask("a.png")->size(), 1u);
    clock.advance(std::chrono::milliseconds(1));
    auto* expired = ask("a.png");
    // No answer yet: the old picture is not handed out while the new generation runs.
    EXPECT_TRUE(expired->empty());
    EXPECT_EQ(generations.started.size(), 2u);
}

TEST_F(Cache, aChangedPathIsANewFile)
{
    ask("a.png");
    generations.finish("a.png", picture(Qt::red));
    std::vector<std::optional<ThumbnailResult>> answers;
    // Same display name, different path, so the name alone must not find the stored picture.
    cache.request(ContinuationPayload::file("a.png", "/elsewhere/a.png"),
                  [&](auto result) { answers.push_back(result); });
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(generations.started.size(), 2u);
}

TEST_F(Cache, theEarliestExpiryMakesRoomForTheHundredAndTwentyNinth)
{
    for (int i = 0; i < CueFileThumbnailCache::maximumEntries; ++i) {
        const QString name = QString::number(i) + ".png";
        ask(name);
        generations.finish(name, picture(Qt::red));
        // Gives each entry its own expiry, with 0.png the earliest. For 128 entries this adds up
        // to 1.28 s, far below the 60 s, so none expires by itself.
        clock.advance(std::chrono::milliseconds(10));
    }
    ask("new.png");
    generations.finish("new.png", picture(Qt::blue));
    EXPECT_EQ(cache.entryCount(), CueFileThumbnailCache::maximumEntries);
    EXPECT_FALSE(cache.cached(fileNamed("0.png")).has_value());
    EXPECT_TRUE(cache.cached(fileNamed("1.png")).has_value());
    EXPECT_TRUE(cache.cached(fileNamed("new.png")).has_value());
}

TEST_F(Cache, representationAwaitsThePicture)
{
    // The outer optional tells whether the coroutine has finished, the inner one whether it
    // received a picture.
    std::optional<std::optional<ThumbnailResult>> got;
    auto run = [&]() -> QCoro::Task<void> {
        got = co_await cache.representation(fileNamed("a.png"));
    };
    // The task runs at once up to its first suspension. It is kept in a variable until the result
    // has arrived.
    auto task = run();
    EXPECT_FALSE(got.has_value());
    generations.finish("a.png", picture(Qt::red));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(**got, picture(Qt::red));
}
