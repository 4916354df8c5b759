// Reading the note draft: reminder times and the completion of notes left before.
#include "ComposerTestModel.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;
using namespace pinwell::test::composer;
using namespace std::chrono_literals;

namespace {

// Works on the note draft through NotchViewModel, with completion switched on and the note
// composer open. Tests type by calling drafts().setNoteDraft() and then ask for the completion,
// the reminder reading or the validation message. A changed text drops the accepted reminder time
// and the message, and sets the moment that relative times are read against. Setting the text it
// already has does none of this.
class NoteDraftTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.preferences->setLocalCompletionEnabled(true);
        vm.openComposer(editorPlace(), false);
    }
    // Hands the same cue over twice. A note with a reminder goes through the same two recordings,
    // so its missing completion is due to the reminder and not to fewer uses.
    void learn(const QString& text, std::optional<QDateTime> reminder = std::nullopt)
    {
        Continuation cue;
        cue.payload = ContinuationPayload::note(text);
        cue.noteReminderAt = reminder;
        vm.recordLocalCompletion(cue);
        vm.recordLocalCompletion(cue);
    }

    ComposerTestModel t;
    // Bound to the model inside t, so t has to stay declared before it.
    NotchViewModel& vm = *t.model;
};

TEST_F(NoteDraftTest, ALearntNoteCompletesItsBeginningUntilDismissed)
{
    learn("Renew the parking permit");
    // The suggestion is just the part still to be typed. This draft ends without a space, so the
    // suggestion starts with one; after "Renew the p" it starts in the middle of the word.
    vm.drafts().setNoteDraft("Renew the");
    EXPECT_EQ(vm.localCompletionSuggestion(), QString(" parking permit"));

    EXPECT_TRUE(vm.dismissCompletionSuggestion());
    EXPECT_EQ(vm.localCompletionSuggestion(), std::nullopt);
    EXPECT_FALSE(vm.dismissCompletionSuggestion()); // nothing showing: the key keeps its meaning

    // The dismissal held for the earlier text, so one more letter brings the completion back.
    vm.drafts().setNoteDraft("Renew the p");
    EXPECT_EQ(vm.localCompletionSuggestion(), QString("arking permit"));
}

TEST_F(NoteDraftTest, NoCompletionOutsideTheNoteComposerOrWithTheSettingOff)
{
    learn("Renew the parking permit");
    vm.drafts().setNoteDraft("Renew the");
    vm.selectComposerType(AttachmentType::link);
    EXPECT_EQ(vm.localCompletionSuggestion(), std::nullopt);
    // Switching the type away and back keeps the draft, so its completion returns without any
    // typing.
    vm.selectComposerType(AttachmentType::note);
    EXPECT_TRUE(vm.localCompletionSuggestion());
    t.preferences->setLocalCompletionEnabled(false);
    EXPECT_EQ(vm.localCompletionSuggestion(), std::nullopt);
}

TEST_F(NoteDraftTest, NotesWithAReminderAreNotLearnt)
{
    learn("Renew the parking permit", t.clock.now().addDays(1));
    vm.drafts().setNoteDraft("Renew the");
    EXPECT_EQ(vm.localCompletionSuggestion(), std::nullopt);
    // Nothing was written to the history at all, so the text is not merely held back from the
    // suggestions.
    EXPECT_EQ(t.preferences->localCompletionHistory(), std::nullopt);
}

TEST_F(NoteDraftTest, TypingForgetsAnAcceptedTimeAndReanchorsTheReading)
{
    vm.drafts().setNoteDraft("pay rent");
    const QDateTime due = t.clock.now().addSecs(7200);
    // "pay rent" names no time, so the reminder read below comes from the accepted date alone.
    vm.setReminderDraftDate(due);
    using Result = NaturalLanguageReminderResult;
    EXPECT_EQ(vm.naturalLanguageReminder(), (Result{Result::Reminder{"pay rent", due}}));

    vm.setValidationMessage(QString("old"));
    t.advance(10min);
    vm.drafts().setNoteDraft("pay rent!");
    EXPECT_EQ(vm.noteReminderDraft(), std::nullopt);
    EXPECT_EQ(vm.validationMessage(), std::nullopt);
    EXPECT_EQ(vm.naturalLanguageReminder().kind(), Result::Kind::plainNote);

    // "in an hour" is read against the moment of the last change, not the moment of saving.
    vm.drafts().setNoteDraft("pay rent in an hour");
    t.advance(30min);
    const auto reading = vm.naturalLanguageReminder();
    ASSERT_EQ(reading.kind(), Result::Kind::suggestion);
    // The hour started at the last change and 30 minutes have passed, which leaves 30 * 60 seconds
    // from now. Reading against the present moment would give 3600.
    EXPECT_EQ(std::get<Result::Suggestion>(reading.value).date, t.clock.now().addSecs(30 * 60));
    EXPECT_TRUE(vm.parseReminderText());
}

TEST_F(NoteDraftTest, SettingTheSameTextChangesNothing)
{
    vm.drafts().setNoteDraft("pay rent");
    vm.setReminderDraftDate(t.clock.now().addSecs(7200));
    // Without the check for equal text, this call would clear the accepted time just as real
    // typing does.
    vm.drafts().setNoteDraft("pay rent");
    EXPECT_TRUE(vm.noteReminderDraft());
}

TEST_F(NoteDraftTest, ReminderDatesFromViewsAreChecked)
{
    vm.drafts().setNoteDraft("x");
    vm.setReminderDraftDate(t.clock.now().addSecs(-1));
    EXPECT_EQ(vm.validationMessage(),
              QString("That reminder time has already passed. Choose a future time."));
    // Qt can represent the year 10000, so this is not a null date like the next one, yet both are
    // refused with the same message.
    vm.setReminderDraftDate(QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(vm.validationMessage(), QString("Choose a valid reminder date and time."));
    vm.setReminderDraftDate(QDateTime());
    EXPECT_EQ(vm.validationMessage(), QString("Choose a valid reminder date and time."));
    // None of the three refused dates was kept.
    EXPECT_EQ(vm.noteReminderDraft(), std::nullopt);
}

} // namespace
