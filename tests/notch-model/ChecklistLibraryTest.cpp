// The draft-wide reset and the library of completed checklists offered again in the composer.
#include "ComposerTestModel.h"
#include "Pinwell/model/ContextKeys.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;
using namespace pinwell::test::composer;

namespace {

// Opens the composer in an editor before each test, so drafts and library start from a known
// place. Tests that need another place open the composer again.
class ChecklistLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { vm.openComposer(editorPlace(), false); }
    ComposerTestModel t;
    NotchViewModel& vm = *t.model;
};

TEST_F(ChecklistLibraryTest, ResetEmptiesEveryDraft)
{
    vm.drafts().setNoteDraft("n");
    vm.drafts().setLinkDraft("l");
    vm.drafts().setLinkMessageDraft("m");
    vm.drafts().setFileMessageDraft("f");
    vm.checklist().setChecklistDrafts({"a", "b", "c"});
    EXPECT_FALSE(vm.isDraftEmpty());
    vm.resetComposerDrafts();
    EXPECT_TRUE(vm.isDraftEmpty());
    // A reset does not leave the list without rows: the three rows become two empty ones, each
    // with an id.
    EXPECT_EQ(vm.checklist().checklistDrafts(), (QStringList{"", ""}));
    EXPECT_EQ(vm.checklist().checklistRowIDs().size(), 2);

    // White space counts as typed text here, so a single space keeps the draft from being empty.
    vm.drafts().setFileMessageDraft(" ");
    EXPECT_FALSE(vm.isDraftEmpty());
}

TEST_F(ChecklistLibraryTest, ReusingRefusesWhileADraftIsTyped)
{
    vm.selectComposerType(AttachmentType::checklist);
    // The note blocks the reuse although the checklist editor is selected. The id is unknown too,
    // yet the message is about the draft, so the draft is checked before the checklist is looked
    // up.
    vm.drafts().setNoteDraft("n");
    EXPECT_FALSE(vm.reuseChecklist(QUuid::createUuid()));
    EXPECT_EQ(vm.validationMessage(),
              QString("Save or clear your current draft before using this checklist again."));
    vm.drafts().setNoteDraft("");
    EXPECT_FALSE(vm.reuseChecklist(QUuid::createUuid()));
    EXPECT_EQ(vm.validationMessage(), QString("This checklist is no longer available here."));
}

// Builds a finished checklist with every step ticked, created one day before its completion. Each
// call makes a cue of its own, so two with the same steps can still be told apart by id.
Continuation completedChecklist(const PinwellContext& place, std::optional<PinWellScope> scope,
                                const QStringList& steps, const QDateTime& completedAt)
{
    Continuation cue;
    cue.context = place;
    cue.wakeScope = scope;
    // The key is derived from the place and the scope together. Without a scope it stays unset and
    // the cue has only its context to be matched by.
    if (scope)
        cue.contextKey = contextKey(place, *scope);
    QList<ChecklistItem> items;
    for (const QString& step : steps)
        items.append(ChecklistItem{QUuid::createUuid(), step, true, std::nullopt});
    cue.payload = ContinuationPayload::checklist(items);
    cue.createdAt = completedAt.addDays(-1);
    cue.completedAt = completedAt;
    return cue;
}

TEST_F(ChecklistLibraryTest, TheLibraryOffersEachCompletedChecklistOfThePlaceOnceNewestFirst)
{
    // Completion days are spread so that order and exclusion can both be seen: older on day 0,
    // other on day 1, newer on day 2 and elsewhere on day 3.
    const QDateTime day = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
    const PinwellContext pageA = browserPage("https://example.com/a");
    const Continuation older =
        completedChecklist(editorPlace(), PinWellScope::application, {"pack", "go"}, day);
    const Continuation newer = completedChecklist(editorPlace(), PinWellScope::application,
                                                  {"pack", "go"}, day.addDays(2));
    const Continuation other = completedChecklist(editorPlace(), PinWellScope::application,
                                                  {"water plants"}, day.addDays(1));
    const Continuation elsewhere = completedChecklist(browserPage("https://example.com/b"),
                                                      PinWellScope::page, {"read"}, day.addDays(3));
    Continuation open = other;
    // Needs its own id, or it would be the same cue as the completed one it was copied from.
    open.id = QUuid::createUuid();
    open.completedAt.reset();
    t.load({older, newer, other, elsewhere, open});

    vm.openComposer(editorPlace(), false);
    QList<QUuid> ids;
    for (const Continuation& cue : vm.reusableChecklists())
        ids.append(cue.id);
    // Older has the same steps as newer, so only the later one is offered. Elsewhere is the newest
    // of all but belongs to another place, and the open one is not completed.
    EXPECT_EQ(ids, (QList<QUuid>{newer.id, other.id}));

    // The only browser checklist is kept for page b, so it is not offered on page a of the same
    // site.
    vm.openComposer(pageA, false);
    EXPECT_TRUE(vm.reusableChecklists().isEmpty());
    EXPECT_EQ(
        vm.checklistLibraryStatus(),
        QString("No completed checklists for this place. Mark a checklist Done to reuse it."));
}

TEST_F(ChecklistLibraryTest, ReusingAChecklistLoadsItsStepsUndone)
{
    // Has no scope of its own. Reusing it must still leave the composer with a valid one, and here
    // that is the application.
    const Continuation done =
        completedChecklist(editorPlace(), std::nullopt, {"pack", "go"},
                           QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC));
    t.load({done});
    vm.openComposer(editorPlace(), false);
    vm.selectComposerType(AttachmentType::checklist);
    ASSERT_TRUE(vm.reuseChecklist(done.id));
    EXPECT_EQ(vm.checklist().checklistDrafts(), (QStringList{"pack", "go"}));
    EXPECT_EQ(vm.selectedWakeScope(), PinWellScope::application);

    // From the panel: the composer opens at the checklist's place, with its steps.
    vm.resetComposerDrafts();
    // Opened on a web page first, so the move back to the checklist's own place shows. The drafts
    // had to be emptied before, because reused steps count as a draft and would block the request.
    vm.openComposer(browserPage("https://example.com"), false);
    ASSERT_TRUE(vm.openComposerWithChecklist(done.id));
    EXPECT_EQ(vm.captureContext(), editorPlace());
    EXPECT_EQ(vm.state(), NotchState{NotchState::Attaching{AttachmentType::checklist}});
    EXPECT_EQ(vm.checklist().checklistDrafts(), (QStringList{"pack", "go"}));

    // With a draft typed, the panel's request is refused with a reason.
    EXPECT_FALSE(vm.openComposerWithChecklist(done.id));
    // The steps just loaded are the draft in the way. The reason is reported with the cues and not
    // as the composer's validation message, since the request came from the panel.
    EXPECT_EQ(vm.cues().operationError(),
              QString("Save or clear your current draft before using this checklist again."));
}

TEST_F(ChecklistLibraryTest, AChecklistOfAnUnreadPlaceIsNotOpenedAgain)
{
    // The folder of this place was never known, so the composer cannot be opened for it. The
    // checklist stays closed and the reason is the same text an unresolved file manager place
    // gets.
    const Continuation done =
        completedChecklist(fileManagerFolder(false), std::nullopt, {"file"},
                           QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC));
    t.load({done});
    EXPECT_FALSE(vm.openComposerWithChecklist(done.id));
    EXPECT_EQ(vm.cues().operationError(), QString("File manager context unavailable. Draft kept."));
}

} // namespace
