// The mutation chain, the busy marks and the list operations of queued work.
#include "ControllerFixture.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test::controller;
using namespace std::chrono_literals;

namespace {

TEST(MutationChain, OperationsRunOneAfterAnotherInTheOrderQueued)
{
    // Three operations share one log. The first is held at a gate, so if the chain let a later one
    // overtake it, the log would show it.
    Controller t;
    QStringList log;
    platform::AnswerGate firstWrite;
    const auto step = [&](QString name, platform::AnswerGate* gate) {
        // Name and gate are copied into the operation because it runs after this call has
        // returned. The log is captured by reference and belongs to the test.
        return [&log, name, gate]() -> QCoro::Task<void> {
            log.append(name + " starts");
            if (gate)
                co_await gate->wait();
            log.append(name + " ends");
        };
    };
    firstWrite.hold();
    const ChainTicket first = t.model->cues().enqueueMutation(step("first", &firstWrite));
    EXPECT_TRUE(log.isEmpty()) << "never inside the call that queues it";
    // Lets the first operation run up to its gate, so the other two are queued while it is
    // suspended in the middle.
    t.settle();
    const ChainTicket second = t.model->cues().enqueueMutation(step("second", nullptr));
    // Work queued from outside while the first waits: user input, an observation.
    t.observe(editor);
    const ChainTicket third = t.model->cues().enqueueMutation(step("third", nullptr));
    t.settle();
    EXPECT_EQ(log, QStringList{"first starts"});
    EXPECT_FALSE(first.isFinished());

    firstWrite.release();
    t.settle();
    EXPECT_EQ(log, (QStringList{"first starts", "first ends", "second starts", "second ends",
                                "third starts", "third ends"}));
    EXPECT_TRUE(third.isFinished());
    // Three operations were queued, so the generation is 3; the observation in between did not add
    // to it.
    EXPECT_EQ(t.model->cues().mutationGeneration(), 3);
}

TEST(MutationChain, TheTailCanBeAwaitedWithoutJoiningTheChain)
{
    Controller t;
    platform::AnswerGate gate;
    gate.hold();
    QStringList log;
    t.model->cues().enqueueMutation([&]() -> QCoro::Task<void> {
        co_await gate.wait();
        log.append("first");
    });
    t.model->cues().enqueueMutation([&]() -> QCoro::Task<void> {
        log.append("second");
        co_return;
    });
    // Taken while "second" is the last operation, so it stands for the end of that one and not for
    // whatever is queued afterwards.
    const auto tail = t.model->cues().mutationTail();
    ASSERT_TRUE(tail.has_value());
    t.model->cues().enqueueMutation([&]() -> QCoro::Task<void> {
        co_await gate.wait();
        log.append("queued later");
    });
    bool waited = false;
    // A reader outside the chain. It waits for the tail without being queued, so it neither holds
    // up later operations nor counts as one.
    const auto waiter = [&]() -> QCoro::Task<void> {
        co_await tail->finished();
        waited = true;
        log.append("reader");
    };
    auto reading = waiter();
    t.settle();
    EXPECT_FALSE(waited);
    gate.release();
    t.settle();
    EXPECT_TRUE(waited);
    // Only the first three entries matter: the reader continues right after "second" and does not
    // wait for the operation queued later.
    EXPECT_EQ(log.mid(0, 3), (QStringList{"first", "second", "reader"}));
}

TEST(BusyMarks, ACueStaysBusyUntilItsLastMarkIsGivenBack)
{
    Controller t;
    const QUuid id = QUuid::createUuid();
    // Marks are counted for each id. Two marks and one return leave the cue busy, so when two
    // operations overlap on a cue, the first to finish does not free it.
    t.model->cues().markBusy(id);
    t.model->cues().markBusy(id);
    t.model->cues().unmarkBusy(id);
    EXPECT_TRUE(t.model->cues().busyContinuationIDs().contains(id));
    t.model->cues().unmarkBusy(id);
    EXPECT_TRUE(t.model->cues().busyContinuationIDs().isEmpty());

    const QUuid other = QUuid::createUuid();
    t.model->cues().markBusy(other);
    t.model->cues().unmarkBusy(id); // no mark held: nothing changes
    EXPECT_EQ(t.model->cues().busyContinuationIDs(), QSet<QUuid>{other});
    t.model->cues().unmarkBusy(other);
    // The count went back to zero just before this. A single mark must make the cue busy again,
    // and a single return must free it.
    t.model->cues().markBusy(other);
    EXPECT_EQ(t.model->cues().busyContinuationIDs(), QSet<QUuid>{other})
        << "a fresh count after zero";
    t.model->cues().unmarkBusy(other);
    EXPECT_TRUE(t.model->cues().busyContinuationIDs().isEmpty());
}

TEST(CueList, UpsertKeepsOneCuePerIdNewestFirstAndEqualDatesInOrder)
{
    Controller t;
    const Continuation old = noteAt(editor, 120);
    const Continuation twinA = noteAt(editor, 60);
    const Continuation twinB = noteAt(editor, 60);
    const Continuation twinC = noteAt(editor, 60);
    // A copy with the same id. Loading keeps it, which gives four entries, and the upsert below
    // has to clear up both.
    Continuation duplicate = old;
    t.load({old, twinA, duplicate, twinB});
    ASSERT_EQ(t.model->cues().continuations().size(), 4);

    Continuation moved = old;
    // Now as old as the twins. Both entries with this id go, and the new one is placed behind the
    // cues of equal date: twinA, twinB, old.
    moved.createdAt = twinA.createdAt;
    t.model->cues().upsertContinuation(moved);
    QList<QUuid> ids;
    for (const Continuation& cue : t.model->cues().continuations())
        ids.append(cue.id);
    EXPECT_EQ(ids, (QList<QUuid>{twinA.id, twinB.id, old.id}));

    // A new id with the same date also goes to the end of its equals, so the order among them is
    // the order of arrival.
    t.model->cues().upsertContinuation(twinC);
    EXPECT_EQ(t.model->cues().continuations().at(2).id, old.id);
    EXPECT_EQ(t.model->cues().continuations().at(3).id, twinC.id);
}

TEST(CueList, OpenCuesAreThoseNotDoneAndNotSetAsideIntoTheFuture)
{
    Controller t;
    const QDateTime now = t.clock.now();
    Continuation done = noteAt(editor);
    done.completedAt = now;
    Continuation aside = noteAt(editor);
    aside.snoozedUntil = now.addSecs(1);
    Continuation asideUntilNow = noteAt(editor);
    // The limit is exclusive: a cue set aside until this very moment is open again, while one
    // second more still hides it.
    asideUntilNow.snoozedUntil = now;
    struct Case {
        const char* name;
        QList<Continuation> cues;
        bool open;
    };
    const Case cases[] = {
        {"none", {}, false},
        {"done", {done}, false},
        {"set aside", {aside, done}, false},
        {"set aside until now", {aside, asideUntilNow}, true},
        {"plain", {noteAt(editor)}, true},
    };
    for (const Case& c : cases) {
        t.load(c.cues);
        EXPECT_EQ(t.model->cues().hasPendingContinuations(), c.open) << c.name;
        // The sleeping state carries the same answer, so it has to change along with the list at
        // every load.
        EXPECT_EQ(t.model->state(), NotchState{NotchState::Sleeping{c.open}}) << c.name;
    }
}

} // namespace
