// The rows of the checklist composer and the draft-wide reset.
#include "ComposerTestModel.h"
#include "Pinwell/model/ContextKeys.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test;
using namespace pinwell::test::composer;

namespace {

class ChecklistDraftTest : public ::testing::Test {
protected:
    void SetUp() override { vm.openComposer(editorPlace(), false); }
    ComposerTestModel t;
    NotchViewModel& vm = *t.model;
};

TEST_F(ChecklistDraftTest, PastedLinesBecomeRowsAfterTheOneTypedIn)
{
    vm.setChecklistDrafts({"one", "two", "three"});
    const QList<QUuid> ids = vm.checklistRowIDs();
    const auto focus = vm.setChecklistRowText("A\r\nB\rC", ids.at(1));
    EXPECT_EQ(vm.checklistDrafts(), (QStringList{"one", "A", "B", "C", "three"}));
    const QList<QUuid> now = vm.checklistRowIDs();
    ASSERT_EQ(now.size(), 5);
    EXPECT_EQ(now.at(0), ids.at(0));
    EXPECT_EQ(now.at(1), ids.at(1));
    EXPECT_EQ(now.at(4), ids.at(2));
    EXPECT_EQ(focus, now.at(3));
}

TEST_F(ChecklistDraftTest, ReturnMovesOnAndAddsARowOnlyAfterText)
{
    vm.setChecklistDrafts({"one", ""});
    const QList<QUuid> ids = vm.checklistRowIDs();
    EXPECT_EQ(vm.advanceChecklistRow(ids.at(0)), ids.at(1));
    EXPECT_EQ(vm.advanceChecklistRow(ids.at(1)), ids.at(1)); // empty last row: nothing added
    EXPECT_EQ(vm.checklistDrafts().size(), 2);

    const auto next = vm.setChecklistRowText("two\n", ids.at(1));
    EXPECT_EQ(vm.checklistDrafts(), (QStringList{"one", "two", ""}));
    EXPECT_EQ(next, vm.checklistRowIDs().at(2));

    EXPECT_EQ(vm.setChecklistRowText("plain", QUuid::createUuid()), std::nullopt);
    EXPECT_EQ(vm.checklistRowText(ids.at(0)), QString("one"));
}

TEST_F(ChecklistDraftTest, RowIDsFollowTheNumberOfRows)
{
    vm.setChecklistDrafts({"a", "b", "c", "d"});
    const QList<QUuid> four = vm.checklistRowIDs();
    vm.setChecklistDrafts({"a", "b", "c"});
    EXPECT_EQ(vm.checklistRowIDs(), four.mid(0, 3));
    vm.setChecklistDrafts({"a", "b", "c", "d", "e"});
    EXPECT_EQ(vm.checklistRowIDs().mid(0, 3), four.mid(0, 3));
    EXPECT_EQ(vm.checklistRowIDs().size(), 5);
}

TEST_F(ChecklistDraftTest, TheRowIDsAgreeWithTheRowsWhenTheChangeIsAnnounced)
{
    QList<qsizetype> seen;
    QObject::connect(&vm, &NotchViewModel::checklistDraftsChanged, &vm, [&] {
        seen.append(vm.checklistRowIDs().size() - vm.checklistDrafts().size());
    });
    vm.setChecklistDrafts({"a", "b", "c", "d"});
    vm.setChecklistDrafts({"a"});
    EXPECT_EQ(seen, (QList<qsizetype>{0, 0}));
}

TEST_F(ChecklistDraftTest, ResetEmptiesEveryDraft)
{
    vm.setNoteDraft("n");
    vm.setLinkDraft("l");
    vm.setLinkMessageDraft("m");
    vm.setFileMessageDraft("f");
    vm.setChecklistDrafts({"a", "b", "c"});
    EXPECT_FALSE(vm.isDraftEmpty());
    vm.resetComposerDrafts();
    EXPECT_TRUE(vm.isDraftEmpty());
    EXPECT_EQ(vm.checklistDrafts(), (QStringList{"", ""}));
    EXPECT_EQ(vm.checklistRowIDs().size(), 2);

    vm.setFileMessageDraft(" ");
    EXPECT_FALSE(vm.isDraftEmpty());
}

TEST_F(ChecklistDraftTest, ReusingRefusesWhileADraftIsTyped)
{
    vm.selectComposerType(AttachmentType::checklist);
    vm.setNoteDraft("n");
    EXPECT_FALSE(vm.reuseChecklist(QUuid::createUuid()));
    EXPECT_EQ(vm.validationMessage(),
              QString("Save or clear your current draft before using this checklist again."));
    vm.setNoteDraft("");
    EXPECT_FALSE(vm.reuseChecklist(QUuid::createUuid()));
    EXPECT_EQ(vm.validationMessage(), QString("This checklist is no longer available here."));
}

Continuation completedChecklist(const PinwellContext& place, std::optional<PinWellScope> scope,
                                const QStringList& steps, const QDateTime& completedAt)
{
    Continuation cue;
    cue.context = place;
    cue.wakeScope = scope;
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

TEST_F(ChecklistDraftTest, TheLibraryOffersEachCompletedChecklistOfThePlaceOnceNewestFirst)
{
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
    open.id = QUuid::createUuid();
    open.completedAt.reset();
    t.load({older, newer, other, elsewhere, open});

    vm.openComposer(editorPlace(), false);
    QList<QUuid> ids;
    for (const Continuation& cue : vm.reusableChecklists())
        ids.append(cue.id);
    EXPECT_EQ(ids, (QList<QUuid>{newer.id, other.id}));

    vm.openComposer(pageA, false);
    EXPECT_TRUE(vm.reusableChecklists().isEmpty());
    EXPECT_EQ(
        vm.checklistLibraryStatus(),
        QString("No completed checklists for this place. Mark a checklist Done to reuse it."));
}

TEST_F(ChecklistDraftTest, ReusingAChecklistLoadsItsStepsUndone)
{
    const Continuation done =
        completedChecklist(editorPlace(), std::nullopt, {"pack", "go"},
                           QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC));
    t.load({done});
    vm.openComposer(editorPlace(), false);
    vm.selectComposerType(AttachmentType::checklist);
    ASSERT_TRUE(vm.reuseChecklist(done.id));
    EXPECT_EQ(vm.checklistDrafts(), (QStringList{"pack", "go"}));
    EXPECT_EQ(vm.selectedWakeScope(), PinWellScope::application);

    // From the panel: the composer opens at the checklist's place, with its steps.
    vm.resetComposerDrafts();
    vm.openComposer(browserPage("https://example.com"), false);
    ASSERT_TRUE(vm.openComposerWithChecklist(done.id));
    EXPECT_EQ(vm.captureContext(), editorPlace());
    EXPECT_EQ(vm.state(), NotchState{NotchState::Attaching{AttachmentType::checklist}});
    EXPECT_EQ(vm.checklistDrafts(), (QStringList{"pack", "go"}));

    // With a draft typed, the panel's request is refused with a reason.
    EXPECT_FALSE(vm.openComposerWithChecklist(done.id));
    EXPECT_EQ(vm.cues().operationError(),
              QString("Save or clear your current draft before using this checklist again."));
}

TEST_F(ChecklistDraftTest, AChecklistOfAnUnreadPlaceIsNotOpenedAgain)
{
    const Continuation done =
        completedChecklist(fileManagerFolder(false), std::nullopt, {"file"},
                           QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC));
    t.load({done});
    EXPECT_FALSE(vm.openComposerWithChecklist(done.id));
    EXPECT_EQ(vm.cues().operationError(), QString("File manager context unavailable. Draft kept."));
}

} // namespace
