// The context feed as the pill's waking follows it: which observations move the current place,
// the return to rest, and the screen lock.
#include "ControllerFixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test::controller;
using namespace std::chrono_literals;
using Reliability = ContextObservation::Reliability;

namespace {

// An observation has two effects that are checked apart: it is kept as the latest one in each
// case, but it moves the current place only when it is usable.
TEST(ContextFeed, OnlyUsableObservationsMoveTheCurrentPlace)
{
    struct Case {
        const char* name;
        Reliability reliability;
        bool excluded;
        bool paused;
        bool follows;
    };
    // Each refused row has one single reason, so a failure points at the rule that broke. Knowing
    // only the application is still enough to follow.
    const Case cases[] = {
        {"reliable", Reliability::reliable, false, false, true},
        {"application only", Reliability::applicationOnly, false, false, true},
        {"unavailable", Reliability::unavailable, false, false, false},
        {"excluded", Reliability::reliable, true, false, false},
        {"paused", Reliability::reliable, false, true, false},
    };
    for (const Case& c : cases) {
        Controller t;
        t.observe(editor);
        // The pause starts after the editor was observed. The editor is thus the current place in
        // every row, and a refused terminal shows as the place staying there.
        t.preferences->setIsPaused(c.paused);
        t.observe(terminal, c.reliability, c.excluded);
        EXPECT_EQ(t.model->waking().latestObservation()->context.applicationId,
                  terminal.applicationId)
            << c.name << ": every observation is kept";
        EXPECT_EQ(t.model->currentContext().applicationId,
                  (c.follows ? terminal : editor).applicationId)
            << c.name;
    }
}

// Seeing the same place again must not look like a change, or listeners would react to each
// repeated observation. Only the latest observation carries the new time.
TEST(ContextFeed, APlaceSeenAgainKeepsItsDatesAndAnnouncesNothing)
{
    Controller t;
    t.observe(editor);
    const PinwellContext first = t.model->currentContext();
    // The spy is attached after the first observation, so it counts only what the later ones
    // announce.
    QSignalSpy changes(t.model.get(), &NotchViewModel::currentContextChanged);
    t.advance(5s);
    t.observe(editor);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(t.model->currentContext(), first);
    EXPECT_EQ(t.model->waking().latestObservation()->context.lastSeenAt, t.clock.now());

    // The same application on another display is a different place. It is announced once and gets
    // a new creation date, five seconds after the first place's.
    PinwellContext otherDisplay = editor;
    otherDisplay.displayIdentifier = QStringLiteral("DP-2");
    t.observe(otherDisplay);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(t.model->currentContext().displayIdentifier, QStringLiteral("DP-2"));
    EXPECT_EQ(t.model->currentContext().createdAt, t.clock.now());
}

TEST(ContextFeed, AfterPausingTheNextObservationMovesThePlaceAgain)
{
    Controller t;
    t.observe(editor);
    t.preferences->setIsPaused(true);
    t.observe(terminal);
    EXPECT_EQ(t.model->currentContext().applicationId, editor.applicationId);
    t.preferences->setIsPaused(false);
    // The same terminal that was refused during the pause is accepted now, so the refused
    // observation must not count as already handled.
    t.observe(terminal);
    EXPECT_EQ(t.model->currentContext().applicationId, terminal.applicationId);
}

// Dismissing ends what is on screen and clears the validation message. The operation error, the
// half-written note and the woken cues outlive it, so they are still there when the notch is
// opened again.
TEST(ContextFeed, DismissEndsAPeekAndKeepsTheWokenCuesAndErrors)
{
    Controller t;
    const Continuation cue = noteAt(editor);
    t.load({cue});
    t.observe(editor); // first sighting wakes it
    ASSERT_EQ(t.model->displayState(), NotchDisplayState::peeking);
    t.model->cues().setOperationError(QStringLiteral("Something failed."));
    t.model->setValidationMessage(QStringLiteral("Choose an available place."));
    t.model->drafts().setNoteDraft(QStringLiteral("half a thought"));

    t.model->dismiss();
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::hidden);
    EXPECT_EQ(t.model->state(), NotchState{NotchState::Sleeping{true}});
    EXPECT_EQ(t.model->validationMessage(), std::nullopt);
    EXPECT_EQ(t.model->cues().operationError(), QStringLiteral("Something failed."));
    EXPECT_EQ(t.model->drafts().noteDraft(), QStringLiteral("half a thought"));
    EXPECT_EQ(t.model->presentedCueIDs(), QList<QUuid>{cue.id});
    EXPECT_EQ(t.model->reminder()->id, cue.id);

    // Peeks in these tests are over after four seconds, so ten would let a countdown that was
    // still running show its effect.
    t.advance(10s); // the cancelled peek countdown changes nothing
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::hidden);
}

// An open card blocks the wake of a cue whose place comes in front meanwhile. Dismissing the card
// gives that cue its turn, but only if no card is open again by the time the turn comes.
TEST(ContextFeed, DismissLetsACueThatReturnedMeanwhileWakeUnlessTheNotchOpenedAgain)
{
    for (const bool reopened : {false, true}) {
        Controller t;
        const Continuation left = noteAt(editor);
        const Continuation shown = noteAt(terminal, 30);
        t.load({left, shown});
        t.observe(terminal);
        t.model->pillWaking().showReminder(shown); // the card is open: nothing may wake
        t.advance(2s);
        t.observe(editor);
        // The editor is in front and its note is waiting, yet the card still shows the terminal's
        // note.
        ASSERT_EQ(t.model->reminder()->id, shown.id);

        t.model->dismiss();
        if (reopened)
            t.model->pillWaking().showReminder(shown);
        // Advancing by zero lets work that is due at once run without moving the clock. In the
        // reopened run the card is already up again at this point, so the waiting wake has to
        // check once more and give way.
        t.advance(0ms);
        if (reopened) {
            EXPECT_EQ(t.model->displayState(), NotchDisplayState::expanded);
            EXPECT_EQ(t.model->reminder()->id, shown.id);
        } else {
            EXPECT_EQ(t.model->displayState(), NotchDisplayState::peeking);
            EXPECT_EQ(t.model->reminder()->id, left.id);
        }
    }
}

// A reminder coming due behind the lock must neither peek nor be marked as shown. It stays due and
// wakes when the user can see it.
TEST(ContextFeed, ARemindersDueWhileTheScreenIsLockedWakesOnlyAfterUnlock)
{
    Controller t;
    const QDateTime due = t.clock.now().addSecs(60);
    const Continuation cue = reminderNote(due);
    t.load({cue});
    t.observe(terminal);
    t.model->pillWaking().setSessionLocked(true);
    // The note is due after 60 seconds, so two minutes leave it a full minute overdue while the
    // screen is still locked.
    t.advance(2min);
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::hidden);
    // A key kept here would mark this reminder time as already peeked, and the note would stay
    // silent after the unlock.
    EXPECT_TRUE(t.model->waking().timedPeekKeys().isEmpty());
    EXPECT_TRUE(t.store.updates.isEmpty()) << "no return is recorded for an unseen peek";

    // Unlocking starts the wake by itself: no new observation is sent.
    t.model->pillWaking().setSessionLocked(false);
    t.settle();
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::peeking);
    EXPECT_EQ(t.model->reminder()->id, cue.id);
    ASSERT_EQ(t.store.updates.size(), 1);
    // The return is dated at the unlock, 120 seconds after the start, not at the due time of 60
    // seconds.
    EXPECT_EQ(t.store.updates.first().returnedAt, t.clock.now());
}

} // namespace
