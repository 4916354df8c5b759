// The composer's save: the new cue made from each kind of draft, and what follows its write
// (the confirmation, a duplicate, a failure and Retry, a result after the composer moved on).
#include "ComposerTestModel.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;
using namespace pinwell::test::composer;
using namespace std::chrono_literals;

namespace {

// Each test starts with the composer freshly opened at the editor place. A save begins in the
// `save...Draft` call but reaches the repository only when `t.settle()` turns the event loop, so a
// test that acts or looks between the two meets the save in flight.
class ComposerSaveTest : public ::testing::Test {
protected:
    void SetUp() override { vm.openComposer(editorPlace(), false); }
    StorageError diskFull()
    {
        return StorageError(FileError::of(FileError::Code::writeOutOfSpace));
    }

    ComposerTestModel t;
    NotchViewModel& vm = *t.model;
};

TEST_F(ComposerSaveTest, RefusedNotesKeepTheDraftAndSaveNothing)
{
    // The first text is blank; the other two speak of a time without fixing one, and no reminder
    // was confirmed.
    const std::pair<QString, QString> cases[] = {
        {"   \n", "Write the next action before attaching."},
        {"call Ann tomorrow", "Confirm an exact reminder time first."},
        {"call Ann at 5", "Confirm an exact reminder time first."},
    };
    for (const auto& [text, message] : cases) {
        vm.drafts().setNoteDraft(text);
        vm.saveNoteDraft();
        t.settle();
        EXPECT_EQ(vm.validationMessage(), message) << text.toStdString();
        EXPECT_EQ(vm.drafts().noteDraft(), text);
    }
    // The refusals come before the repository is reached, so no save is even attempted.
    EXPECT_EQ(t.repository.saveCalls, 0);
}

TEST_F(ComposerSaveTest, ASavedNoteIsStoredAtThePlaceAndTheNotchConfirms)
{
    t.preferences->setShowAttachedConfirmation(true);
    t.preferences->setConfirmationSound(true);
    vm.drafts().setNoteDraft("check the comments");
    vm.saveNoteDraft();
    vm.saveNoteDraft(); // a second press while saving does nothing
    EXPECT_TRUE(vm.saving().isSaving());
    EXPECT_TRUE(vm.checklist().isLocked()) << "the checklist rows wait for the save";
    t.settle();

    ASSERT_EQ(t.repository.cues.size(), 1);
    const Continuation& cue = t.repository.cues.first();
    EXPECT_EQ(cue.payload, ContinuationPayload::note("check the comments"));
    EXPECT_EQ(cue.context, editorPlace());
    EXPECT_EQ(cue.wakeScope, PinWellScope::application);
    EXPECT_EQ(cue.noteReminderAt, std::nullopt);
    EXPECT_EQ(cue.reminderTimeZoneID, std::nullopt);
    EXPECT_FALSE(vm.saving().isSaving());
    EXPECT_FALSE(vm.checklist().isLocked());
    EXPECT_EQ(vm.drafts().noteDraft(), QString());
    // One sound for two presses: the second one did not start a save of its own.
    EXPECT_EQ(t.soundsPlayed, 1);
    EXPECT_EQ(vm.state(), NotchState{NotchState::Attached{"Left here"}});
    EXPECT_EQ(vm.displayState(), NotchDisplayState::peeking);

    // The confirmation stays for 800 ms: still up after 799, gone with one more.
    t.advance(799ms);
    EXPECT_EQ(vm.displayState(), NotchDisplayState::peeking);
    t.advance(1ms);
    EXPECT_EQ(vm.displayState(), NotchDisplayState::hidden);
    EXPECT_EQ(vm.state().kind(), NotchState::Kind::sleeping);
}

TEST_F(ComposerSaveTest, ASecondConfirmationReplacesTheFirstTimer)
{
    // The first confirmation would end at 800 ms and the second, shown at 500, at 1300. At 1000
    // the first end has passed and "two" still stands, so the old timer no longer acts; 300 more
    // reach 1300 and close the notch.
    vm.composerSave().showSavedConfirmation("one", 0.8);
    t.advance(500ms);
    vm.composerSave().showSavedConfirmation("two", 0.8);
    t.advance(500ms);
    EXPECT_EQ(vm.state(), NotchState{NotchState::Attached{"two"}});
    t.advance(300ms);
    EXPECT_EQ(vm.displayState(), NotchDisplayState::hidden);
}

TEST_F(ComposerSaveTest, ANoteWithAnAcceptedReminderCarriesItsTimeAndZone)
{
    t.preferences->setSystemNotifications(true);
    vm.drafts().setNoteDraft("send the invoice");
    // Counted from the fake clock, so the time lies ahead for the model whatever the real date is.
    const QDateTime due = t.clock.now().addSecs(3600);
    vm.setReminderDraftDate(due);
    vm.saveNoteDraft();
    t.settle();
    ASSERT_EQ(t.repository.cues.size(), 1);
    EXPECT_EQ(t.repository.cues.first().payload, ContinuationPayload::note("send the invoice"));
    EXPECT_EQ(t.repository.cues.first().noteReminderAt, due);
    EXPECT_EQ(t.repository.cues.first().reminderTimeZoneID, QString("UTC"));
    EXPECT_EQ(t.notifications.noteReminders.size(), 1);
}

TEST_F(ComposerSaveTest, AReminderWithNotificationsOffIsSavedAndExplained)
{
    t.preferences->setSystemNotifications(false);
    vm.drafts().setNoteDraft("send the invoice");
    vm.setReminderDraftDate(t.clock.now().addSecs(3600));
    vm.saveNoteDraft();
    t.settle();
    EXPECT_EQ(t.repository.cues.size(), 1);
    // A text in `operationError` does not mean the cue was lost: here the save went through and
    // the message explains the missing alert.
    EXPECT_EQ(vm.cues().operationError(),
              QString("The Note is saved with a reminder time. Enable System notifications in "
                      "Settings to receive its alert."));
}

TEST_F(ComposerSaveTest, LinksAreSavedTrimmedAndOnlyForWebAddresses)
{
    vm.drafts().setLinkDraft("ftp://example.com/file");
    vm.saveLinkDraft();
    EXPECT_EQ(vm.validationMessage(), QString("Enter a complete http or https link."));

    vm.drafts().setLinkDraft("  https://example.com/a \n");
    vm.drafts().setLinkMessageDraft(" \n ");
    vm.saveLinkDraft();
    t.settle();
    ASSERT_EQ(t.repository.cues.size(), 1);
    EXPECT_EQ(t.repository.cues.first().payload,
              ContinuationPayload::link("https://example.com/a"));
    // A message of white space alone is stored as no message, not as an empty string.
    EXPECT_EQ(t.repository.cues.first().linkMessage, std::nullopt);
}

TEST_F(ComposerSaveTest, AChecklistKeepsItsNonBlankRows)
{
    vm.checklist().setChecklistDrafts({"", "  ", ""});
    vm.saveChecklistDraft();
    EXPECT_EQ(vm.validationMessage(), QString("Add something that’s left here."));

    // Of the three rows only the first has text, and it is stored trimmed as "milk".
    vm.checklist().setChecklistDrafts({" milk ", "  ", "\n"});
    vm.saveChecklistDraft();
    t.settle();
    ASSERT_EQ(t.repository.cues.size(), 1);
    const auto* checklist = t.repository.cues.first().payload.as<ContinuationPayload::Checklist>();
    ASSERT_TRUE(checklist);
    ASSERT_EQ(checklist->items.size(), 1);
    EXPECT_EQ(checklist->items.first().text, QString("milk"));
    EXPECT_FALSE(checklist->items.first().isComplete);
    // A stored checklist leaves two empty rows to start from, not an empty list.
    EXPECT_EQ(vm.checklist().checklistDrafts(), (QStringList{"", ""}));
}

TEST_F(ComposerSaveTest, AFailureInTheOpenComposerKeepsTheDraftWithoutRetry)
{
    t.repository.nextSaveError = diskFull();
    vm.drafts().setNoteDraft("draft");
    vm.saveNoteDraft();
    t.settle();
    EXPECT_TRUE(vm.validationMessage()->startsWith(
        "Pinwell could not leave this here. Your draft is kept; try again. "));
    // The fixed opening checked above is 66 characters with its last space, so a longer message
    // has further text after it.
    EXPECT_GT(vm.validationMessage()->size(), 66);
    // The draft is still in the open composer and can be saved from there, so no separate copy
    // waits for Retry.
    EXPECT_EQ(vm.saving().failedSave(), std::nullopt);
    EXPECT_EQ(vm.drafts().noteDraft(), QString("draft"));
    EXPECT_FALSE(vm.saving().isSaving());
}

TEST_F(ComposerSaveTest, AFailureAfterLeavingWaitsForRetryAndBlocksNewSaves)
{
    t.repository.nextSaveError = diskFull();
    vm.drafts().setNoteDraft("first");
    vm.saveNoteDraft();
    vm.openComposer(editorPlace(), false); // a new opening before the save ran
    // The failure now belongs to an earlier opening, whose draft the composer may no longer hold,
    // so the cue is kept aside as `failedSave`.
    t.settle();
    ASSERT_TRUE(vm.saving().failedSave());
    EXPECT_TRUE(vm.cues().operationError()->english().startsWith(
        "An earlier cue could not be saved. Its content and destination are kept for Retry. "));
    EXPECT_TRUE(t.repository.cues.isEmpty());

    // A second cue is refused while the first waits, so one failed save is kept at a time; the
    // count stays at 1 because the repository is not asked.
    vm.drafts().setNoteDraft("second");
    vm.saveNoteDraft();
    t.settle();
    EXPECT_EQ(vm.validationMessage(),
              QString("Retry or discard the earlier unsaved cue first. This draft is kept."));
    EXPECT_EQ(t.repository.saveCalls, 1);

    const auto retry = vm.saving().retryFailedSaveAction();
    ASSERT_TRUE(retry);
    retry();
    retry(); // pressed twice: one save
    t.settle();
    // One failed call and one retry. The repository gave up its error on the first call, so the
    // retry is stored.
    EXPECT_EQ(t.repository.saveCalls, 2);
    ASSERT_EQ(t.repository.cues.size(), 1);
    EXPECT_EQ(t.repository.cues.first().payload, ContinuationPayload::note("first"));
    EXPECT_EQ(vm.saving().failedSave(), std::nullopt);
    EXPECT_EQ(vm.cues().operationError(), std::nullopt);
    EXPECT_FALSE(vm.saving().retryFailedSaveAction());
    // The retried cue came from the earlier opening, so its success must not clear what is typed
    // now.
    EXPECT_EQ(vm.drafts().noteDraft(), QString("second"));
}

TEST_F(ComposerSaveTest, ADuplicateInTheOpenComposerKeepsTheDraft)
{
    vm.drafts().setNoteDraft("same");
    vm.saveNoteDraft();
    t.settle();
    vm.openComposer(editorPlace(), false);
    vm.drafts().setNoteDraft("same");
    // Payload and place both equal those of the stored cue, since `editorPlace()` gives the same
    // values on each call; the repository therefore answers duplicate.
    vm.saveNoteDraft();
    t.settle();
    EXPECT_EQ(t.repository.cues.size(), 1);
    EXPECT_EQ(vm.validationMessage(),
              QString("That cue is already waiting here. Your draft has been kept."));
    EXPECT_EQ(vm.drafts().noteDraft(), QString("same"));
}

TEST_F(ComposerSaveTest, APlaceThatFallsShortOfItsCaptureIsRefused)
{
    const std::pair<PinwellContext, QString> cases[] = {
        {fileManagerFolder(false), "File manager context unavailable. Draft kept."},
        {framerPlace(), "Project not detected. Draft kept."},
    };
    for (const auto& [place, message] : cases) {
        vm.openComposer(place, false);
        // Opening at such a place can already set the same text; clearing it makes sure the
        // message below comes from the save.
        vm.setValidationMessage(std::nullopt);
        vm.drafts().setNoteDraft("x");
        vm.saveNoteDraft();
        EXPECT_EQ(vm.validationMessage(), message);
        EXPECT_FALSE(vm.saving().isSaving());
    }
}

TEST_F(ComposerSaveTest, ACueBeingSavedHereCountsAsPresentAlready)
{
    vm.drafts().setNoteDraft("x");
    vm.saveNoteDraft();
    // No event has run since the save began, so the visit was entered before the write.
    ASSERT_EQ(vm.waking().visits().visits().size(), 1);
    const auto visit = vm.waking().visits().visits().begin().value();
    EXPECT_TRUE(visit.presented);
    EXPECT_TRUE(visit.awaitsFirstReturn);
    EXPECT_TRUE(visit.hasEntered);

    // Stored, it stays present and enters the list; a refused save withdraws the presence.
    t.settle();
    ASSERT_EQ(vm.cues().continuations().size(), 1);
    EXPECT_TRUE(vm.waking().visits().visits().contains(vm.cues().continuations().first().id));
    vm.openComposer(editorPlace(), false);
    t.repository.nextSaveError = diskFull();
    vm.drafts().setNoteDraft("y");
    vm.saveNoteDraft();
    t.settle();
    // The visit for "y" was withdrawn when its save failed, which leaves the one for "x".
    EXPECT_EQ(vm.waking().visits().visits().size(), 1);
}

TEST_F(ComposerSaveTest, AResultAfterTheNotchClosedStillListsTheCueButLeavesTheComposerAlone)
{
    // The sound is switched on, so the zero below is due to the closed notch and not to the
    // setting.
    t.preferences->setConfirmationSound(true);
    vm.drafts().setNoteDraft("late");
    vm.saveNoteDraft();
    vm.dismiss();
    t.settle();
    ASSERT_EQ(vm.cues().continuations().size(), 1);
    EXPECT_EQ(vm.cues().continuations().first().payload, ContinuationPayload::note("late"));
    EXPECT_EQ(vm.drafts().noteDraft(), QString("late"));
    EXPECT_EQ(t.soundsPlayed, 0);
    EXPECT_EQ(vm.displayState(), NotchDisplayState::hidden);
}

TEST_F(ComposerSaveTest, WithoutTheConfirmationTheNotchClosesAtOnce)
{
    t.preferences->setShowAttachedConfirmation(false);
    vm.drafts().setNoteDraft("x");
    vm.saveNoteDraft();
    t.settle();
    // The clock was not advanced, so no confirmation time passed before the notch went to sleep.
    EXPECT_EQ(vm.state().kind(), NotchState::Kind::sleeping);
    EXPECT_EQ(vm.displayState(), NotchDisplayState::hidden);
}

TEST_F(ComposerSaveTest, OtherDraftsOutliveTheSaveAndAreResumedNext)
{
    vm.drafts().setLinkMessageDraft("for later");
    vm.drafts().setNoteDraft("x");
    vm.saveNoteDraft();
    t.settle();
    EXPECT_EQ(vm.drafts().linkMessageDraft(), QString("for later"));
    vm.openComposer(editorPlace(), false); // a hover: the kept link draft is resumed
    EXPECT_TRUE(vm.resumedComposerDraft());
    // Only the link's message was typed, no address, and that is enough to make it the draft to
    // resume.
    EXPECT_EQ(vm.state(), NotchState{NotchState::Attaching{AttachmentType::link}});
}

} // namespace
