// The composer's type, focus, wake scope and opening.
#include "ComposerTestModel.h"
#include "support/TestSupport.h"

#include "tests/support/notch-model/FakePanelRequests.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;
using namespace pinwell::test::composer;
using namespace std::chrono_literals;

namespace {

class ComposerTest : public ::testing::Test {
protected:
    // Declared before `t`, so that it outlives the model that is handed a pointer to it.
    FakePanelRequests panel;
    ComposerTestModel t;
    NotchViewModel& vm = *t.model;
};

TEST_F(ComposerTest, PreferredTypeFollowsTheDraftsThatHoldText)
{
    EXPECT_EQ(vm.preferredComposerType(), std::nullopt); // no place yet
    vm.openComposer(editorPlace(), false);
    EXPECT_EQ(vm.preferredComposerType(), std::nullopt);

    vm.drafts().setLinkMessageDraft("read later");
    vm.selectComposerType(AttachmentType::checklist); // last type, but its rows are empty
    // The last type used wins only if its draft holds something; the checklist is empty, so the
    // link with its message is preferred.
    EXPECT_EQ(vm.preferredComposerType(), AttachmentType::link);

    vm.drafts().setNoteDraft(" "); // white space is content
    // The note comes ahead of the link when the last type has nothing to offer; once the checklist
    // has a filled row, it goes first again.
    EXPECT_EQ(vm.preferredComposerType(), AttachmentType::note);
    vm.checklist().setChecklistDrafts({"", "milk"});
    EXPECT_EQ(vm.preferredComposerType(), AttachmentType::checklist);
}

TEST_F(ComposerTest, OnlyTheLatestTypeSwitchAsksForTextFocus)
{
    vm.setPanelRequests(&panel);
    vm.openComposer(editorPlace(), false);

    vm.selectComposerType(AttachmentType::note);
    // Focus is asked for 80 ms after a switch. The note's request would be due at 80 and the
    // link's, made at 40, at 120; at 119 there is still none, so the second switch dropped the
    // first request.
    t.advance(40ms);
    vm.selectComposerType(AttachmentType::link);
    t.advance(79ms);
    EXPECT_EQ(panel.textFocus, 0);
    t.advance(1ms);
    EXPECT_EQ(panel.textFocus, 1);
    t.advance(1s);
    EXPECT_EQ(panel.textFocus, 1);

    // Ending on the checklist asks for no text focus, and nothing from the earlier switches comes
    // late.
    vm.selectComposerType(AttachmentType::file);
    vm.selectComposerType(AttachmentType::checklist);
    t.advance(1s);
    EXPECT_EQ(panel.textFocus, 1);
}

TEST_F(ComposerTest, WakeScopeIsTakenOnlyWhenThePageOffersIt)
{
    struct Case {
        QString address;
        PinWellScope chosen;
        PinWellScope expected;
    };
    // about:blank offers neither website nor page, so in those rows the scope stays at the browser
    // it was set to first.
    const Case cases[] = {
        {"https://example.com/a", PinWellScope::website, PinWellScope::website},
        {"https://example.com/a", PinWellScope::application, PinWellScope::page},
        {"about:blank", PinWellScope::website, PinWellScope::browser},
        {"about:blank", PinWellScope::page, PinWellScope::browser},
        {"about:blank", PinWellScope::browser, PinWellScope::browser},
    };
    for (const Case& c : cases) {
        ComposerTestModel fresh;
        fresh.model->openComposer(browserPage(c.address), false);
        fresh.model->selectWakeScope(PinWellScope::browser);
        fresh.model->selectWakeScope(c.chosen);
        if (c.chosen == PinWellScope::application)
            fresh.model->selectWakeScope(PinWellScope::page);
        EXPECT_EQ(fresh.model->selectedWakeScope(), c.expected) << c.address.toStdString();
    }
    vm.openComposer(editorPlace(), false);
    vm.selectWakeScope(PinWellScope::browser);
    // The editor place does not offer the browser scope, so the choice is ignored and the default
    // stays.
    EXPECT_EQ(vm.selectedWakeScope(), PinWellScope::application);
}

TEST_F(ComposerTest, DefaultWakeScopeOfAFreshOpening)
{
    // An address with a query still opens at page, an ftp address at website, and no address at
    // browser.
    const std::pair<PinwellContext, PinWellScope> cases[] = {
        {editorPlace(), PinWellScope::application},
        {browserPage("https://example.com/a?b=1"), PinWellScope::page},
        {browserPage("ftp://example.com/file"), PinWellScope::website},
        {browserPage(""), PinWellScope::browser},
    };
    // One model serves all rows, so each opening has to set the scope anew rather than keep the
    // last one.
    for (const auto& [place, scope] : cases) {
        vm.openComposer(place, false);
        EXPECT_EQ(vm.selectedWakeScope(), scope) << place.urlString.value_or("-").toStdString();
    }
}

TEST_F(ComposerTest, OpeningResumesAKeptDraftOnlyWhenAskedAndNotSaving)
{
    vm.openComposer(editorPlace(), false);
    const QUuid first = vm.captureSessionID();
    EXPECT_EQ(vm.state(), NotchState{NotchState::EnteringNote{editorPlace()}});
    EXPECT_EQ(vm.displayState(), NotchDisplayState::expanded);

    vm.checklist().setChecklistDrafts({"a", "b"});
    vm.selectComposerType(AttachmentType::checklist);
    // Row IDs run parallel to the drafts, so index 1 is the row holding "b".
    const QUuid row = vm.checklist().checklistRowIDs().at(1);
    vm.checklist().setChecklistEditingRowID(row);
    vm.checklist().setChecklistSelection(row, TextRange{1, 0});

    // A hover at another place starts a fresh pass: note type, new place, drafts kept.
    vm.openComposer(browserPage("https://example.com"), false);
    EXPECT_EQ(vm.lastComposerType(), AttachmentType::note);
    EXPECT_EQ(vm.captureContext(), browserPage("https://example.com"));
    EXPECT_EQ(vm.checklist().checklistDrafts(), (QStringList{"a", "b"}));
    EXPECT_FALSE(vm.resumedComposerDraft());
    EXPECT_NE(vm.captureSessionID(), first);

    // An explicit request resumes the checklist where the caret was.
    vm.openComposer(editorPlace(), true);
    EXPECT_TRUE(vm.resumedComposerDraft());
    EXPECT_EQ(vm.state(), NotchState{NotchState::Attaching{AttachmentType::checklist}});
    // Resuming keeps the place captured by the last opening; the editor place passed in is not
    // taken.
    EXPECT_EQ(vm.captureContext(), browserPage("https://example.com"));
    EXPECT_EQ(vm.checklist().pendingChecklistRestoration(),
              (ChecklistRestoration{row, TextRange{1, 0}}));
}

TEST_F(ComposerTest, ResumeWithEmptyDraftsIsAFreshPass)
{
    vm.openComposer(editorPlace(), false);
    // A request to resume has nothing to go back to here, so the new place is taken.
    vm.openComposer(framerPlace(), true);
    EXPECT_FALSE(vm.resumedComposerDraft());
    EXPECT_EQ(vm.captureContext(), framerPlace());
}

TEST_F(ComposerTest, CaptureRequirementTextComesAndGoesWithThePlace)
{
    vm.openComposer(framerPlace(), false); // no closure for a capture-time read: no read
    EXPECT_FALSE(vm.captureResolution().isResolvingCaptureContext());
    EXPECT_EQ(vm.validationMessage(), QString("Project not detected. Draft kept."));
    vm.openComposer(editorPlace(), false);
    EXPECT_EQ(vm.validationMessage(), std::nullopt);

    // Opening removes only the text it set for a missing capture; a message from elsewhere
    // survives.
    vm.setValidationMessage(QString("Something else"));
    vm.openComposer(editorPlace(), false);
    EXPECT_EQ(vm.validationMessage(), QString("Something else"));
}

TEST_F(ComposerTest, BeginEnteringNoteOnlyInAnOpenTextComposer)
{
    vm.setPanelRequests(&panel);
    EXPECT_FALSE(vm.beginEnteringNote());
    vm.openComposer(editorPlace(), false);
    EXPECT_TRUE(vm.beginEnteringNote());
    vm.selectComposerType(AttachmentType::file);
    EXPECT_FALSE(vm.beginEnteringNote());
    // The one call that succeeded asked for focus at once, without the delay of a type switch; the
    // two refused calls asked for nothing.
    EXPECT_EQ(panel.textFocus, 1);
}

} // namespace
