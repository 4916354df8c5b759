// The note draft read for a reminder time, the time chosen for it, and the completion of notes
// left before, without the pill.
#include "Pinwell/notch-model/NoteReading.h"
#include "tests/support/notch-model/FakeSettings.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;
using namespace std::chrono_literals;

namespace {

using Result = NaturalLanguageReminderResult;

// Tests NoteReading on its own, with the preferences and clock of FakeSettings and two callbacks
// that supply the calendar and the time zone. The draft text is passed in with each question; the
// object itself remembers the chosen time, the moment of the last change and the dismissed
// completion. Its owner has to call noteChanged() when the text changes, which clears the chosen
// time and the dismissal and takes the moment and zone anew. The tests make that call themselves.
class NoteReadingTest : public ::testing::Test {
protected:
    // The zone callback reads the fixture's member each time it is called, so a test can move to
    // another zone after the reading was built. The calendar stays the same throughout.
    NoteReading makeReading()
    {
        return NoteReading({*t.preferences, t.clock,
                            [] {
                                return ReminderCalendar{"UTC", "en_US", 0};
                            },
                            [this] { return zone; }});
    }
    Continuation note(const QString& text, std::optional<QDateTime> reminder = std::nullopt)
    {
        Continuation cue;
        cue.payload = ContinuationPayload::note(text);
        cue.noteReminderAt = reminder;
        return cue;
    }

    FakeSettings t;
    QTimeZone zone{"Europe/Berlin"};
    // Declared last because makeReading() uses t and captures the fixture to reach zone; both must
    // exist before it runs.
    NoteReading reading = makeReading();
};

TEST_F(NoteReadingTest, AChosenTimeMustBeStorableAndInTheFuture)
{
    const QString invalid = "Choose a valid reminder date and time.";
    const QString passed = "That reminder time has already passed. Choose a future time.";
    // The present moment itself counts as passed, so a date has to lie strictly after the clock. A
    // null date and the year 10000 are refused as invalid before any question of past or future.
    const struct {
        QDateTime date;
        std::optional<QString> refusal;
    } cases[] = {
        {QDateTime(), invalid},
        {QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC), invalid},
        {t.clock.now(), passed},
        {t.clock.now().addSecs(-1), passed},
        {t.clock.now().addSecs(60), std::nullopt},
    };
    for (const auto& c : cases) {
        // A new object for each row, so a date kept by one row cannot make another look accepted.
        NoteReading fresh = makeReading();
        EXPECT_EQ(fresh.chooseDate(c.date, "pay rent"), c.refusal)
            << c.date.toString(Qt::ISODate).toStdString();
        // A date is kept exactly when no refusal is returned.
        EXPECT_EQ(fresh.reminder().date.has_value(), !c.refusal);
    }
}

TEST_F(NoteReadingTest, AChosenTimeHoldsForItsTextInTheZoneItWasChosenIn)
{
    const QDateTime due = t.clock.now().addSecs(7200);
    // Changed before the choice, so Tokyo is what gets recorded with the date, although the object
    // was built while the zone was Berlin.
    zone = QTimeZone("Asia/Tokyo");
    ASSERT_EQ(reading.chooseDate(due, "pay rent"), std::nullopt);
    EXPECT_EQ(reading.reminder().referenceTimeZone, QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(reading.naturalLanguageReminder("pay rent"),
              (Result{Result::Reminder{"pay rent", due}}));
    // Another text is read afresh; the kept time is the owner's to clear when the text changes.
    EXPECT_EQ(reading.naturalLanguageReminder("pay rent!").kind(), Result::Kind::plainNote);

    zone = QTimeZone("Europe/Berlin");
    // Forgets the time and its text, and takes the reference zone from the callback again. The
    // same "pay rent" is then a plain note.
    reading.noteChanged();
    EXPECT_EQ(reading.reminder().date, std::nullopt);
    EXPECT_EQ(reading.reminder().acceptedSuggestion, std::nullopt);
    EXPECT_EQ(reading.reminder().referenceTimeZone, QTimeZone("Europe/Berlin"));
    EXPECT_EQ(reading.naturalLanguageReminder("pay rent").kind(), Result::Kind::plainNote);
}

TEST_F(NoteReadingTest, TextIsReadAgainstTheMomentOfItsLastChange)
{
    reading.noteChanged();
    const QDateTime changedAt = t.clock.now();
    t.clock.advance(30min);
    const Result read = reading.naturalLanguageReminder("pay rent in an hour");
    ASSERT_EQ(read.kind(), Result::Kind::suggestion);
    // An hour after the change, not after the question: asked 30 minutes later, the answer is
    // still changedAt plus 3600 seconds.
    EXPECT_EQ(std::get<Result::Suggestion>(read.value).date, changedAt.addSecs(3600));
    EXPECT_TRUE(reading.analysis("pay rent in an hour").hasTemporalIntent);
    EXPECT_FALSE(reading.analysis("pay rent").hasTemporalIntent);
}

TEST_F(NoteReadingTest, LearntNotesCompleteUntilDismissedForThatText)
{
    t.preferences->setLocalCompletionEnabled(true);
    // The result tells whether the note was learnt. Offering it twice matches the plain note
    // below, so the reminder is the one difference.
    EXPECT_FALSE(reading.learnCompletion(note("Call the dentist", t.clock.now().addDays(1))));
    EXPECT_FALSE(reading.learnCompletion(note("Call the dentist", t.clock.now().addDays(1))));
    EXPECT_EQ(reading.completionSuggestion("Call the"), std::nullopt);

    EXPECT_TRUE(reading.learnCompletion(note("Renew the parking permit")));
    EXPECT_TRUE(reading.learnCompletion(note("Renew the parking permit")));
    EXPECT_EQ(reading.completionSuggestion("Renew the"), QString(" parking permit"));

    // The dismissal is tied to this exact text, so a longer draft still completes.
    reading.dismissCompletion("Renew the");
    EXPECT_EQ(reading.completionSuggestion("Renew the"), std::nullopt);
    EXPECT_EQ(reading.completionSuggestion("Renew the p"), QString("arking permit"));
    // Typing away and back to the same words counts as a change, so the dismissed completion is
    // offered again.
    reading.noteChanged();
    EXPECT_EQ(reading.completionSuggestion("Renew the"), QString(" parking permit"));

    // The note was learnt earlier, yet the setting stops suggestions from it as well as further
    // learning.
    t.preferences->setLocalCompletionEnabled(false);
    EXPECT_EQ(reading.completionSuggestion("Renew the"), std::nullopt);
    EXPECT_FALSE(reading.learnCompletion(note("Renew the parking permit")));
}

} // namespace
