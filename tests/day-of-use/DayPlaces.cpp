// Cues left at the places a person works in, and coming back to them.
#include "DayChapters.h"
#include "DayPlacesSteps.h"

#include <unistd.h>

namespace pinwell::e2e::day {

// The places of the morning: a text editor and a terminal.
void openPlaces(Day& day)
{
    day.terminal = day.desktop.showApplicationWindow(qint32(getpid()), "xterm", "XTerm", "~/notes");
    day.editor = day.desktop.showApplicationWindow(qint32(getpid()), "gedit", "Gedit", "todo.txt");
    ASSERT_TRUE(day.terminal && day.editor);
    day.screenshot("day-morning.png");
}

// A note left at the text editor from the pill, and one at the terminal.
void leaveCues(Day& day)
{
    ASSERT_TRUE(day.leaveNote("Buy milk", "day-note.png"));
    ASSERT_TRUE(day.desktop.activateWindow(day.terminal));
    ASSERT_TRUE(day.leaveNote("Reply to Ana"));
}

// Away and back: each cue peeks at its own window only, and its card shows it alone.
void switchAwayAndBack(Day& day)
{
    ASSERT_TRUE(day.openCardAt(day.editor, "day-peek.png")) << "back at the editor";
    EXPECT_TRUE(day.cardShows("Buy milk"));
    EXPECT_FALSE(day.cardShows("Reply to Ana")) << "the terminal's cue woke at the editor";
    day.screenshot("day-card.png");
    // Finished: Done on the card.
    EXPECT_TRUE(finishFromCard(day, "Buy milk"));

    ASSERT_TRUE(day.openCardAt(day.terminal)) << "back at the terminal";
    EXPECT_TRUE(day.cardShows("Reply to Ana"));
    EXPECT_FALSE(day.cardShows("Buy milk")) << "the editor's cue woke at the terminal";
    day.desktop.input().pressChord("Escape");
    day.desktop.input().movePointer(farBelow);
    EXPECT_TRUE(
        waitUntil([&] { return !waitShowing(*day.application, "push button", "Done", 0ms); }));

    // The finished cue stays asleep at the editor. What the screen shows there counts once the
    // terminal's card has shrunk back into the resting pill: on a loaded desktop its black body
    // may still be on the screen when the editor comes to the front.
    EXPECT_TRUE(waitUntil([&] { return !day.peekOnScreen(); })) << "the card stays on the screen";
    EXPECT_FALSE(day.peeksAt(day.editor, quietSpan)) << "a finished cue peeked again";
}

} // namespace pinwell::e2e::day
