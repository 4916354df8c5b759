// The pill's waking: the wake of one cue, the reminder wake of due notes, and the woken list the
// card shows.
#include "ControllerFixture.h"

#include "Pinwell/model/JsonCoding.h"
#include "tests/support/notch-model/FakePanelRequests.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace pinwell;
using namespace pinwell::test::controller;
using namespace std::chrono_literals;

namespace {

// Waking a cue needs a positive, finite time. A refused call leaves everything as it was. An
// accepted one replaces the woken list, unless the cue is already in it, and then only the
// position moves.
TEST(Wake, NoTimeChangesNothingAndAKnownCueKeepsTheWokenList)
{
    Controller t;
    const Continuation a = noteAt(editor);
    const Continuation b = noteAt(editor, 5);
    t.load({a, b});
    EXPECT_FALSE(t.model->pillWaking().wake(a, 0));
    EXPECT_FALSE(t.model->pillWaking().wake(a, -1));
    // NaN compares false with every number, so a check for zero or less would let it through, and
    // infinity would pass such a check as well. Both need to be ruled out on their own.
    EXPECT_FALSE(t.model->pillWaking().wake(a, std::nan("")));
    EXPECT_FALSE(t.model->pillWaking().wake(a, std::numeric_limits<double>::infinity()));
    EXPECT_EQ(t.model->reminder(), std::nullopt);
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::hidden);

    EXPECT_TRUE(t.model->pillWaking().wake(a, 3));
    EXPECT_EQ(t.model->presentedCueIDs(), QList<QUuid>{a.id});
    t.model->pillWaking().showReminder(b);
    EXPECT_EQ(t.model->presentedCueIDs(), QList<QUuid>{b.id}) << "another cue replaces the list";
    t.model->dismiss();
    // Dismissing keeps the woken list, so it has to be cleared separately before the place can
    // fill it afresh.
    t.model->pillWaking().clearWokenPresentation();
    t.observe(editor);
    ASSERT_EQ(t.model->presentedCueIDs(), (QList<QUuid>{b.id, a.id}));
    // The older note is already second in the list. Waking it keeps both entries and moves the
    // position to 1, so the user can still page to the other cue.
    EXPECT_TRUE(t.model->pillWaking().wake(a, 3));
    EXPECT_EQ(t.model->presentedCueIDs(), (QList<QUuid>{b.id, a.id}));
    EXPECT_EQ(t.model->pillWaking().presentedCueIndex(), 1);
}

// A peek may be replaced by another wake because it came up by itself. An open card may not, since
// it could be in use.
TEST(Wake, CanWakeOnlyAtRestOrFromAPeek)
{
    Controller t;
    const Continuation cue = noteAt(editor);
    t.load({cue});
    EXPECT_TRUE(t.model->pillWaking().canWake()) << "sleeping";
    t.model->pillWaking().wake(cue, 3);
    EXPECT_TRUE(t.model->pillWaking().canWake()) << "a peeking card";
    t.model->pillWaking().expandFromPeek();
    EXPECT_FALSE(t.model->pillWaking().canWake()) << "an open card";
}

// Only open notes whose time has come and that were not returned to since then wake here: four of
// the eight. They are ordered by the time that counts for each, with the identifier's text
// deciding between equal times.
TEST(Wake, NotesDueTogetherWakeTogetherInTheirOrder)
{
    Controller t;
    const QDateTime nine = t.clock.now();
    Continuation first = reminderNote(nine.addSecs(-1800)); // 8:30
    Continuation twinA = reminderNote(nine.addSecs(-600));  // 8:50
    Continuation twinB = reminderNote(nine.addSecs(-600));
    // Both twins are due at 8:50 and their identifiers differ from run to run. Swapping them here
    // makes the expected order the same as the one by identifier.
    if (uuidText(twinB.id) < uuidText(twinA.id))
        std::swap(twinA, twinB);
    Continuation setAside = reminderNote(nine.addSecs(-3600)); // 8:00, set aside to 8:55
    // The set-aside time takes the place of the reminder time. With 8:00 this note would come
    // first in the list, but with 8:55 it comes last.
    setAside.snoozedUntil = nine.addSecs(-300);
    Continuation seen = reminderNote(nine.addSecs(-900)); // returned to after it came due
    // The note was due at 8:45 and returned to at 8:59, so this reminder has been dealt with. A
    // return before the due time would not count.
    seen.returnedAt = nine.addSecs(-60);
    Continuation later = reminderNote(nine.addSecs(60));
    Continuation done = reminderNote(nine.addSecs(-60));
    done.completedAt = nine;
    Continuation checklist = reminderNote(nine.addSecs(-60));
    ChecklistItem step;
    step.text = QStringLiteral("a");
    checklist.payload = ContinuationPayload::checklist({step});
    // The notes are loaded out of order, so the expected sequence can only come from sorting them.
    t.load({setAside, twinB, later, seen, done, first, checklist, twinA});
    t.observe(terminal);

    const QList<QUuid> order{first.id, twinA.id, twinB.id, setAside.id};
    EXPECT_EQ(t.model->presentedCueIDs(), order);
    EXPECT_EQ(t.model->reminder()->id, first.id);
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::peeking);
    // These notes woke by time and not by place, so there is no match to report even though a
    // place is in front.
    EXPECT_EQ(t.model->contextMatch(), ContextMatch::noMatch());
    EXPECT_EQ(t.model->pillWaking().sleepingTitle(), QStringLiteral("Reminders due"));
    // One key is kept for each note that peeked. The keys stop the same reminder time from peeking
    // twice.
    EXPECT_EQ(t.model->waking().timedPeekKeys().size(), 4);
    t.settle();
    ASSERT_EQ(t.store.updates.size(), 4);
    EXPECT_EQ(t.store.writes, 1) << "reminders due together are saved in one write";
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t.store.updates.at(i).id, order.at(i));
        EXPECT_EQ(t.store.updates.at(i).returnedAt, nine);
    }

    // Each reminder time peeks once: the next refresh wakes nothing new.
    t.advance(4s);
    t.model->pillWaking().refreshForCurrentContext();
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::hidden);
    // The later note wakes at its own time, through the snooze wake.
    t.advance(55s);
    // The clock stands at 59 seconds after nine (4 and 55), one second before the later note is
    // due at 9:01.
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::hidden);
    t.advance(1s);
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::peeking);
    EXPECT_EQ(t.model->reminder()->id, later.id);
}

// A reminder time peeks once, but setting the note aside gives it a new time, which counts as not
// yet shown.
TEST(Wake, ANoteSetAsideToLaterPeeksAgainThen)
{
    Controller t;
    const QDateTime due = t.clock.now().addSecs(30);
    const Continuation cue = reminderNote(due);
    t.load({cue});
    t.observe(terminal);
    t.advance(31s);
    ASSERT_EQ(t.model->reminder()->id, cue.id);
    t.advance(4s);
    ASSERT_EQ(t.model->displayState(), NotchDisplayState::hidden);

    // The copy comes from the model's list and not from the note made above, which would put back
    // a version without what the first wake recorded.
    Continuation aside = t.model->cues().continuations().first();
    aside.snoozedUntil = t.clock.now().addSecs(600);
    t.model->cues().upsertContinuation(aside);
    // 599 seconds stop one short of the new time, so the next step shows that the note wakes
    // exactly at 600 and not early.
    t.advance(599s);
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::hidden);
    t.advance(1s);
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::peeking);
    EXPECT_EQ(t.model->reminder()->id, cue.id);
}

// The editor's note matches the place in front, but the due reminder takes the card first, and the
// note may not join or replace it while it is up.
TEST(Wake, AReminderOnScreenHoldsOffEveryOtherWake)
{
    Controller t;
    const Continuation due = reminderNote(t.clock.now().addSecs(-60));
    const Continuation here = noteAt(editor);
    t.load({due, here});
    t.observe(editor);
    EXPECT_EQ(t.model->reminder()->id, due.id) << "the reminder wins over the place";
    // The answer is true although nothing new wakes here: it tells the caller that a reminder has
    // the screen, so no cue of the place may be woken.
    EXPECT_TRUE(t.model->pillWaking().wakeDueReminders());
    t.model->pillWaking().refreshForCurrentContext();
    EXPECT_EQ(t.model->reminder()->id, due.id);
    EXPECT_EQ(t.model->presentedCueIDs(), QList<QUuid>{due.id});
}

// A refused reminder peek must be undone completely: the shown cue, the woken list and the key
// that marks its time as peeked. No place is observed in this test, as a due reminder needs none.
TEST(Wake, ARefusedReminderPeekPutsEverythingBackAndTriesAgain)
{
    Controller t;
    const Continuation cue = reminderNote(t.clock.now().addSecs(-60));
    bool shows = false;
    test::FakePanelRequests panel;
    panel.passivePeek = [&] { return shows; };
    t.model->setPanelRequests(&panel);
    t.load({cue});
    EXPECT_EQ(t.model->state(), NotchState{NotchState::Sleeping{true}});
    EXPECT_EQ(t.model->reminder(), std::nullopt);
    EXPECT_TRUE(t.model->presentedCueIDs().isEmpty());
    // If the key stayed behind, the next refresh would take this reminder time as already shown
    // and the note would never peek.
    EXPECT_TRUE(t.model->waking().timedPeekKeys().isEmpty());
    shows = true;
    t.model->pillWaking().refreshForCurrentContext();
    EXPECT_EQ(t.model->reminder()->id, cue.id);
}

// The woken list may still name a cue that has since been completed. The cues to show are worked
// out from it each time and leave such a cue out, and the position and title follow from them.
TEST(Wake, PresentedCuesLeaveOutCuesNoLongerOpen)
{
    Controller t;
    const Continuation a = noteAt(editor, 10);
    const Continuation b = noteAt(editor, 20);
    t.load({a, b});
    t.observe(editor);
    ASSERT_EQ(t.model->presentedCueIDs(), (QList<QUuid>{a.id, b.id}));
    // The last cue in the list is the older one, at position 1. It is already woken, so showing it
    // keeps the other cue in the list.
    t.model->pillWaking().showReminder(t.model->cues().continuations().last());
    EXPECT_EQ(t.model->pillWaking().presentedCueIndex(), 1);
    Continuation done = a;
    done.completedAt = t.clock.now();
    t.model->cues().upsertContinuation(done);
    EXPECT_EQ(t.model->pillWaking().presentedCues().size(), 1);
    // With the completed cue gone, the shown one moves from position 1 to 0. An unchanged position
    // would point past the end of a list of one.
    EXPECT_EQ(t.model->pillWaking().presentedCueIndex(), 0);
    EXPECT_EQ(t.model->pillWaking().sleepingTitle(), QStringLiteral("You left something here."));
}

// Expanding changes only how much is shown. The state keeps naming the same cue, so the click does
// not count as choosing another one.
TEST(Wake, AClickOnAWokenCuesPeekOnlyExpandsTheCard)
{
    Controller t;
    const Continuation cue = noteAt(editor);
    t.load({cue});
    t.observe(editor);
    t.model->pillWaking().expandFromPeek();
    EXPECT_EQ(t.model->state(), NotchState{NotchState::Reminder{cue.id}});
    EXPECT_EQ(t.model->displayState(), NotchDisplayState::expanded);
}

} // namespace
