// The pill's waking, the refresh for the current place: which cues match, the tray count, the
// context wake and the return dates it records.
#include "ControllerFixture.h"

#include "Pinwell/model/JsonCoding.h"
#include "tests/support/notch-model/FakePanelRequests.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test::controller;
using namespace std::chrono_literals;
using Reliability = ContextObservation::Reliability;

namespace {

// The order is kept, so comparing two results checks the sequence of the cues as well as which
// ones are there.
QList<QUuid> idsOf(const QList<Continuation>& cues)
{
    QList<QUuid> ids;
    for (const Continuation& cue : cues)
        ids.append(cue.id);
    return ids;
}

// Leaves the place for longer than a glance and comes back.
void leaveAndReturn(Controller& t, const PinwellContext& place)
{
    // The terminal comes in front first, so the second observation is a change of place. Two
    // seconds is well past a glance: in the tests below one second away counts as a glance and 1.6
    // seconds as a return.
    t.observe(terminal);
    t.advance(2s);
    t.observe(place);
}

// Of the four loaded cues only the two plain editor notes may count. The terminal note belongs
// elsewhere, and the timed note waits for its reminder tomorrow even though it was left in the
// editor, so the hidden notch gives 2 and not 3.
TEST(Refresh, TheTrayCountsCuesHereOnlyWhileTheNotchIsHidden)
{
    struct Case {
        const char* name;
        bool showNotch;
        bool paused;
        bool excluded;
        int count;
    };
    // The paused and excluded rows also hide the notch. Their zero therefore comes from the pause
    // or the exclusion, not from the notch being shown.
    const Case cases[] = {
        {"notch shown", true, false, false, 0},
        {"notch hidden", false, false, false, 2},
        {"paused", false, true, false, 0},
        {"excluded", false, false, true, 0},
    };
    for (const Case& c : cases) {
        Controller t;
        Continuation timed = noteAt(editor);
        timed.noteReminderAt = t.clock.now().addDays(1);
        t.load({noteAt(editor), noteAt(editor, 5), noteAt(terminal), timed});
        // Both preferences are set before the place is observed, so the observation is already
        // handled under them.
        t.preferences->setShowNotch(c.showNotch);
        t.preferences->setIsPaused(c.paused);
        t.observe(editor, Reliability::reliable, c.excluded);
        EXPECT_EQ(t.model->trayCueCount(), c.count) << c.name;
    }
}

// Hundreds of cues waiting at the place in front when the program starts: their return is
// recorded in one write of the cue file, not one write each.
TEST(Refresh, CuesWakingTogetherRecordTheirReturnInOneWrite)
{
    Controller t;
    QList<Continuation> cues;
    for (int i = 0; i < 300; ++i)
        cues.append(noteAt(editor, i + 1));
    // One note at another place is the control: it must come through the wake without a return
    // date.
    cues.append(noteAt(terminal, 1));
    t.load(cues);
    // The order is taken before the wake, because recording a return changes the cues and must not
    // move them in the list.
    const QList<QUuid> order = idsOf(t.model->cues().continuations());
    t.observe(editor);
    ASSERT_EQ(t.model->displayState(), NotchDisplayState::peeking);
    // All 300 notes must carry this one moment, the time of the peek, whenever the write itself
    // finishes.
    const QDateTime returnedAt = t.clock.now();
    t.settle();
    // The store counts calls and cues separately: one write carries 300 updates. A write for each
    // cue would give 300 here with the same updates.
    EXPECT_EQ(t.store.writes, 1);
    EXPECT_EQ(t.store.updates.size(), 300);
    EXPECT_EQ(idsOf(t.model->cues().continuations()), order) << "the list keeps its order";
    // The dates are checked twice, first in the model's list and then in the stored cues, so the
    // two cannot drift apart unnoticed.
    for (const Continuation& cue : t.model->cues().continuations())
        EXPECT_EQ(cue.returnedAt,
                  cue.context == terminal ? std::nullopt : std::optional(returnedAt));
    for (const Continuation& cue : t.store.cues)
        EXPECT_EQ(cue.returnedAt.has_value(), cue.context != terminal);
}

// A cue wakes on the first sighting of its place without any time away. After that the user has to
// be gone longer than a glance, and the time is measured from leaving the place to coming back.
TEST(Refresh, ACueWakesWhenTheUserComesBackAfterMoreThanAGlance)
{
    Controller t;
    const Continuation cue = noteAt(editor);
    t.load({cue});
    t.observe(terminal);
    t.observe(editor); // first sighting
    ASSERT_EQ(t.model->displayState(), NotchDisplayState::peeking);
    // Four seconds outlast the peek. The notch has to be hidden again here, or a peek still on
    // screen would pass for a new wake below.
    t.advance(4s);
    ASSERT_EQ(t.model->displayState(), NotchDisplayState::hidden);

    t.observe(terminal);
    t.advance(1s);
    t.observe(editor);
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::hidden) << "a glance away is no return";

    t.observe(terminal);
    // The limit lies between the 1 second refused above and the 1.6 seconds accepted here.
    // Changing it beyond either value breaks one of the two checks.
    t.advance(1600ms);
    t.observe(editor);
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::peeking);
    EXPECT_EQ(t.model->reminder()->id, cue.id);
    // The state names the cue, while the display state says how much of it is on screen. A peek
    // and an open card share the same reminder state.
    EXPECT_EQ(t.model->state(), NotchState{NotchState::Reminder{cue.id}});
    EXPECT_EQ(t.model->presentedCueIDs(), QList<QUuid>{cue.id});
    EXPECT_EQ(t.model->contextMatch().confidence, ContextMatch::Confidence::application);
    // One sound belongs to the first sighting and one to the real return. The glance in between
    // adds none.
    EXPECT_EQ(t.sounds, (QList<CueSavedSound>{CueSavedSound::bubble, CueSavedSound::bubble}));

    const QDateTime returnedAt = t.clock.now();
    t.settle();
    // The updates add up over the whole test: the first is from the first sighting and the second
    // from the return, so the last one must hold the later date.
    ASSERT_EQ(t.store.updates.size(), 2);
    EXPECT_EQ(t.store.updates.last().returnedAt, returnedAt);
    EXPECT_EQ(t.model->cues().continuations().first().returnedAt, returnedAt);

    // The place has not changed and the peek is still up, so this refresh must neither wake the
    // cue again nor write a second date for the same return.
    t.model->pillWaking().refreshForCurrentContext();
    t.settle();
    EXPECT_EQ(t.store.updates.size(), 2) << "a second refresh wakes nothing";
}

// A cue that turns up while another is woken at the same place is added to the woken list, and the
// newer one takes over the card.
TEST(Refresh, ASecondCueReturningHereJoinsTheWokenList)
{
    Controller t;
    const Continuation first = noteAt(editor, 120);
    const Continuation second = noteAt(editor, 60);
    t.load({first});
    t.observe(editor);
    ASSERT_EQ(t.model->presentedCueIDs(), QList<QUuid>{first.id});
    // The note goes into the store as well as the model, so both know it when its return is
    // recorded.
    t.store.cues.append(second);
    t.model->cues().upsertContinuation(second); // arrives while the first is woken
    t.model->pillWaking().refreshForCurrentContext();
    // A larger number makes an older note. The second note (60) is newer than the first (120), so
    // it comes first in the list and becomes the cue shown.
    EXPECT_EQ(t.model->presentedCueIDs(), (QList<QUuid>{second.id, first.id}));
    EXPECT_EQ(t.model->reminder()->id, second.id);
}

// The panel may refuse to show a peek. A refused wake leaves no sound and no return date, since
// the user saw nothing, and the cue stays ready to wake.
TEST(Refresh, ARefusedPeekMarksNothingAndWakesAtTheNextRefresh)
{
    Controller t;
    const Continuation cue = noteAt(editor);
    t.load({cue});
    bool panelShows = false;
    test::FakePanelRequests panel;
    // The flag is captured by reference, so changing it later changes the panel's answer without
    // replacing the callback.
    panel.passivePeek = [&] { return panelShows; };
    t.model->setPanelRequests(&panel);
    t.observe(editor);
    t.settle();
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::hidden);
    EXPECT_TRUE(t.store.updates.isEmpty());
    EXPECT_TRUE(t.sounds.isEmpty());

    panelShows = true;
    // No time passes and the place stays the same. The refresh alone is enough, because the
    // refused attempt did not use up the cue's wake.
    t.model->pillWaking().refreshForCurrentContext();
    t.settle();
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::peeking);
    EXPECT_EQ(t.store.updates.size(), 1);
}

// One busy cue holds back the wake of every cue in this test, even though the busy one belongs to
// another place and could not wake here itself.
TEST(Refresh, AWakeHeldByABusyCueHappensWhenItIsReleased)
{
    Controller t;
    const Continuation cue = noteAt(editor);
    const Continuation other = noteAt(terminal);
    t.load({cue, other});
    t.model->cues().markBusy(other.id);
    t.observe(editor);
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::hidden);
    // No refresh or observation follows: releasing the busy cue must start the held wake by
    // itself, or the cue would stay silent until the next change of place.
    t.model->cues().unmarkBusy(other.id); // the held wake happens now
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::peeking);
    EXPECT_EQ(t.model->reminder()->id, cue.id);
}

TEST(Refresh, AWokenCueWhosePlaceIsGoneIsClearedAndTheNotchRests)
{
    Controller t;
    const Continuation cue = noteAt(editor);
    t.load({cue});
    t.observe(editor);
    ASSERT_EQ(t.model->displayState(), NotchDisplayState::peeking);
    // The clock has not moved since the wake, so the peek's own countdown cannot be what hides the
    // notch. Leaving the place does it, and the woken list is emptied along with the shown cue.
    t.observe(terminal);
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::hidden);
    EXPECT_EQ(t.model->reminder(), std::nullopt);
    EXPECT_TRUE(t.model->presentedCueIDs().isEmpty());
    EXPECT_EQ(t.model->state(), NotchState{NotchState::Sleeping{true}});
}

// A pause takes back what appeared by itself, the peek, but not a card that has been opened. Both
// runs take the same steps apart from the expanding.
TEST(Refresh, PausingClearsAPeekingCueButLeavesAnOpenCard)
{
    for (const bool expanded : {false, true}) {
        Controller t;
        const Continuation cue = noteAt(editor);
        t.load({cue});
        t.observe(editor);
        if (expanded)
            t.model->pillWaking().expandFromPeek();
        t.preferences->setIsPaused(true);
        t.model->pillWaking().refreshForCurrentContext();
        EXPECT_EQ(t.model->displayState(),
                  expanded ? NotchDisplayState::expanded : NotchDisplayState::hidden);
        EXPECT_EQ(t.model->reminder().has_value(), expanded);
    }
}

// With the notch hidden there is no peek, so no cue counts as presented and no return date is
// written. The sound is the only sign. Two cues waiting here give one sound, and the repeated
// refresh adds none.
TEST(Refresh, WithTheNotchHiddenAReturnOnlyPlaysTheSoundOnce)
{
    Controller t;
    t.preferences->setShowNotch(false);
    t.load({noteAt(editor), noteAt(editor, 5)});
    t.observe(editor);
    t.model->pillWaking().refreshForCurrentContext();
    t.settle();
    EXPECT_EQ(t.sounds.size(), 1);
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::hidden);
    EXPECT_TRUE(t.model->presentedCueIDs().isEmpty());
    EXPECT_TRUE(t.store.updates.isEmpty());

    t.preferences->setShowTray(false);
    // This is a full return of two seconds, which would otherwise be a reason for a new sound. The
    // count staying at 1 shows that the missing tray item silences it.
    leaveAndReturn(t, editor);
    EXPECT_EQ(t.sounds.size(), 1) << "with no tray item either, only the tracker follows";
}

} // namespace
