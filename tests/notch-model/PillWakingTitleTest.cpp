// The pill's waking: the resting title and the cue that best matches the current place.
#include "ControllerFixture.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test::controller;
using namespace std::chrono_literals;

namespace {

// The title depends on what woke: due notes give the reminder titles, in singular or plural
// without a number, and cues at the place give a count from two upwards. One cue and none at all
// share the same sentence.
TEST(RestingTitle, SaysWhyTheNotchIsThere)
{
    struct Case {
        const char* name;
        int cuesHere;
        int dueNotes;
        bool setAside; // the due notes were set aside to a time that has come
        QString title;
    };
    const Case cases[] = {
        {"nothing woken", 0, 0, false, "You left something here."},
        {"one cue", 1, 0, false, "You left something here."},
        {"three cues", 3, 0, false, "You left 3 things here."},
        {"a reminder", 0, 1, false, "Reminder due"},
        {"reminders", 0, 2, false, "Reminders due"},
        {"a reminder set aside", 0, 1, true, "Reminder due"},
    };
    for (const Case& c : cases) {
        Controller t;
        const QDateTime now = t.clock.now();
        QList<Continuation> cues;
        // Each cue gets its own age, 10, 20 and 30 for three cues, so their order is never a tie.
        for (int i = 0; i < c.cuesHere; ++i)
            cues.append(noteAt(editor, 10 * (i + 1)));
        for (int i = 0; i < c.dueNotes; ++i) {
            // For the set-aside row the reminder itself lies a day ahead and only the set-aside
            // time has passed, by one second. The title can then come only from that second time.
            // In the other rows the reminder is 60 seconds overdue.
            Continuation note = reminderNote(c.setAside ? now.addDays(1) : now.addSecs(-60));
            if (c.setAside)
                note.snoozedUntil = now.addSecs(-1);
            cues.append(note);
        }
        t.load(cues);
        // Due notes wake whichever place is in front, while the cues here need the editor to be
        // it.
        t.observe(editor);
        EXPECT_EQ(t.model->pillWaking().sleepingTitle(), c.title) << c.name;
    }
}

// A checklist may carry a reminder time that has passed and still get the ordinary title, because
// the kind of payload is checked as well as the date.
TEST(RestingTitle, OnlyANoteWithAReminderTimeGivesTheReminderTitle)
{
    Controller t;
    Continuation checklist = noteAt(editor);
    ChecklistItem step;
    step.text = QStringLiteral("milk");
    checklist.payload = ContinuationPayload::checklist({step});
    checklist.noteReminderAt = t.clock.now().addSecs(-60);
    t.load({checklist});
    // The checklist is put on the card directly, so the title is tested without relying on a wake
    // by time.
    t.model->pillWaking().showReminder(checklist);
    EXPECT_EQ(t.model->pillWaking().sleepingTitle(), QStringLiteral("You left something here."));
}

TEST(RestingTitle, TheCountedTitleIsLookedUpWithItsNumber)
{
    Controller t;
    // The translation knows only the finished sentence with the 3 in it. Looking up a pattern and
    // filling in the number afterwards would return the English text and fail the test.
    t.translate = [](const QString& english) {
        return english == u"You left 3 things here."
                   ? QStringLiteral("Du hast hier 3 Dinge hinterlassen.")
                   : english;
    };
    t.load({noteAt(editor, 10), noteAt(editor, 20), noteAt(editor, 30)});
    t.observe(editor);
    // With fewer than three woken cues the sentence would hold another number and never reach the
    // translation.
    ASSERT_EQ(t.model->presentedCueIDs().size(), 3);
    EXPECT_EQ(t.model->pillWaking().localizedSleepingTitle(),
              QStringLiteral("Du hast hier 3 Dinge hinterlassen."));
}

// The search takes the list as it is given and replaces its choice only for a strictly higher
// score. On a tie the position in the list decides, not the age.
TEST(BestMatch, TheHighestScoreWinsAndEqualScoresGoToTheFirst)
{
    const Continuation first = noteAt(editor, 100);
    const Continuation second = noteAt(editor, 10);
    Continuation titled = noteAt(editor, 200); // legacy rules score the same title higher
    // Without a wake scope the older scoring applies. This note is the oldest of the three and
    // stands in the middle of the list below, so neither its age nor its position can make it win.
    titled.wakeScope.reset();
    const Continuation elsewhere = noteAt(window("org.example.Other"));

    // The first two notes score the same here, and the first wins although it is older (100
    // against 10). The third belongs to another application and drops out.
    auto best = CueWaking::bestCueMatch({first, second, elsewhere}, editor);
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->first.id, first.id);
    EXPECT_EQ(best->second.confidence, ContextMatch::Confidence::application);

    best = CueWaking::bestCueMatch({first, titled, second}, editor);
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->first.id, titled.id);

    // A cue that does not match is not a candidate with a low score: the result is empty, as it is
    // for an empty list.
    EXPECT_EQ(CueWaking::bestCueMatch({elsewhere}, editor), std::nullopt);
    EXPECT_EQ(CueWaking::bestCueMatch({}, editor), std::nullopt);
}

// The older note is loaded first, yet the newer one is chosen. Equal scores go to the first
// candidate, so the cues must be searched with the newest first.
TEST(BestMatch, TheCurrentPlacesBestCueIsTakenFromTheList)
{
    Controller t;
    const Continuation older = noteAt(editor, 100);
    const Continuation newer = noteAt(editor, 10);
    t.load({older, newer});
    EXPECT_EQ(t.model->pillWaking().bestCueForCurrentContext(), std::nullopt) << "no place yet";
    t.observe(editor);
    ASSERT_TRUE(t.model->pillWaking().bestCueForCurrentContext().has_value());
    EXPECT_EQ(t.model->pillWaking().bestCueForCurrentContext()->id, newer.id);
}

// Whether the current place has a cue agrees with its best cue, also once the cues woken at one
// place stay presented while another place is in front.
TEST(BestMatch, WhetherTheCurrentPlaceHasACueAgreesWithItsBestCue)
{
    Controller t;
    const PinwellContext other = window("org.example.Other");
    const PinwellContext empty = window("org.example.Empty");
    t.load({noteAt(editor, 100), noteAt(editor, 10), noteAt(other, 5)});
    const PillWaking& waking = t.model->pillWaking();
    EXPECT_FALSE(waking.hasCueForCurrentContext()) << "no place yet";
    // The places follow one another without any time between them. This covers a place with no cue
    // right after one whose cues have woken, and a return to a place already seen.
    for (const PinwellContext& place : {editor, empty, other, editor, empty}) {
        t.observe(place);
        SCOPED_TRACE(place.applicationId.value_or(QString()).toStdString());
        EXPECT_EQ(waking.hasCueForCurrentContext(), waking.bestCueForCurrentContext().has_value());
        // Agreement alone would also hold if both answers were wrong in the same way, so the
        // expected answer is checked too: only the empty place has no cue.
        EXPECT_EQ(waking.hasCueForCurrentContext(), place.applicationId != empty.applicationId);
    }
}

} // namespace
