// Notes that name another place are saved there, or explained in the composer.
#include "ComposerTestModel.h"
#include "support/TestSupport.h"
#include "tests/support/notch-model/FakePlaceQueries.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;
using namespace pinwell::test::composer;

namespace {

class LeaveItThereTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.applications = {{"Figma", "com.figma.Desktop"}, {"Firefox", "org.mozilla.firefox"}};
        vm.openComposer(editorPlace(), false);
    }
    void press(const QString& text)
    {
        vm.drafts().setNoteDraft(text);
        vm.saveNoteDraft();
        t.settle();
    }

    ComposerTestModel t;
    NotchViewModel& vm = *t.model;
};

TEST_F(LeaveItThereTest, ANamedApplicationGetsTheCueAndThePlaceHereNothing)
{
    vm.drafts().setNoteDraft("when I open Figma, check the comments");
    // Written out instead of using press, because the reminder has to be set between typing the
    // note and saving it.
    vm.setReminderDraftDate(t.clock.now().addSecs(3600));
    vm.saveNoteDraft();
    t.settle();
    ASSERT_EQ(t.repository.cues.size(), 1);
    const Continuation& cue = t.repository.cues.first();
    EXPECT_EQ(cue.payload, ContinuationPayload::note("check the comments"));
    EXPECT_EQ(cue.context.applicationId, QString("com.figma.Desktop"));
    EXPECT_EQ(cue.wakeScope, PinWellScope::application);
    // The reminder set above is not carried over to a cue left at another place.
    EXPECT_EQ(cue.noteReminderAt, std::nullopt);
    // Left elsewhere: it wakes the first time the user arrives there.
    EXPECT_FALSE(vm.waking().visits().visits().contains(cue.id));
}

TEST_F(LeaveItThereTest, ANamedBrowserGetsTheBrowserScope)
{
    press("when I open Firefox, check the comments");
    ASSERT_EQ(t.repository.cues.size(), 1);
    // Firefox comes from the same application list as Figma, but as a browser it gets the browser
    // scope instead of the application one.
    EXPECT_EQ(t.repository.cues.first().wakeScope, PinWellScope::browser);
}

TEST_F(LeaveItThereTest, RefusalsExplainAndKeepTheDraft)
{
    // The place is known but nothing follows it, so there is no text left to store as the cue.
    press("when I open Figma");
    EXPECT_EQ(vm.validationMessage(), QString("Add what to do in Figma."));

    FakePlaceQueries places;
    places.websitesAvailable = false;
    vm.setPlaceQueries(&places);
    press("when I open github.com, review the pull request");
    EXPECT_EQ(vm.validationMessage(),
              QString("Turn on webpage recognition in Settings to leave a cue on a website."));
    // Neither refusal stored anything.
    EXPECT_TRUE(t.repository.cues.isEmpty());
}

TEST_F(LeaveItThereTest, AnUnknownFolderIsSavedHereOnTheSecondPress)
{
    const QString text = "when I open the Reports folder, file the receipts";
    press(text);
    EXPECT_EQ(vm.validationMessage(),
              QString("Couldn’t find that folder or file. Press again to leave it here."));
    EXPECT_TRUE(t.repository.cues.isEmpty());

    // The draft is not set again: the refused text is still in the composer, which makes this the
    // second press with the same text.
    vm.saveNoteDraft();
    t.settle();
    ASSERT_EQ(t.repository.cues.size(), 1);
    // Leaving it here means the place the composer was opened for.
    EXPECT_EQ(t.repository.cues.first().context, editorPlace());

    // Edited text is a first press again.
    press(text + " ");
    EXPECT_EQ(t.repository.cues.size(), 1);

    // Several matches are explained in other words than none, but the press-again rule is the
    // same.
    t.items.answer = LeaveItThereItemLookup::several();
    press("when I open the Taxes folder, file the receipts");
    EXPECT_EQ(vm.validationMessage(),
              QString("More than one folder or file has that name. Press again to leave it here."));
}

TEST_F(LeaveItThereTest, TheFirstUnknownFolderAsksForAccessAndTriesAgain)
{
    t.items.startsAccess = true;
    press("when I open the Reports folder, file the receipts");
    // No message appears while access is being asked for; the save waits for accessCompletion.
    EXPECT_EQ(vm.validationMessage(), std::nullopt);
    ASSERT_TRUE(t.items.accessCompletion);

    const LeaveItThereTarget reports{
        LeaveItThereTarget::Folder{"Reports", "file:///home/ann/Reports/"}};
    // The new answer has to be in place before accessCompletion runs, because the completion looks
    // the folder up again and saves without another press.
    t.items.answer = LeaveItThereItemLookup::found(reports);
    const int revision = vm.leaveItThere().leaveItThereItemsRevision();
    t.items.accessCompletion();
    t.settle();
    EXPECT_EQ(vm.leaveItThere().leaveItThereItemsRevision(), revision + 1);
    ASSERT_EQ(t.repository.cues.size(), 1);
    EXPECT_EQ(t.repository.cues.first().payload, ContinuationPayload::note("file the receipts"));
}

TEST_F(LeaveItThereTest, PlainNotesDoNotReadTheApplications)
{
    press("check the comments");
    // A note without a naming phrase is settled before the application list is needed.
    EXPECT_EQ(t.applicationReads, 0);
    ASSERT_EQ(t.repository.cues.size(), 1);
    EXPECT_EQ(t.repository.cues.first().context, editorPlace());
}

TEST_F(LeaveItThereTest, TheConfirmationAndTheDuplicateNameTheDestination)
{
    t.preferences->setShowAttachedConfirmation(true);
    press("when I open Figma, check the comments");
    // The confirmation names the destination, since the cue will not be waiting at the place in
    // front.
    EXPECT_EQ(vm.state(), NotchState{NotchState::Attached{"Left · Figma"}});
    EXPECT_TRUE(vm.leaveItThere().leaveItThereConfirmation());

    // The confirmation has replaced the composer, so it is opened again for the second attempt.
    vm.openComposer(editorPlace(), false);
    press("when I open Figma, check the comments");
    // The same text for the same destination is a duplicate: the count stays at 1 and the message
    // names Figma.
    EXPECT_EQ(t.repository.cues.size(), 1);
    EXPECT_EQ(vm.validationMessage(),
              QString("That cue is already waiting in Figma. Your draft has been kept."));
}

} // namespace
