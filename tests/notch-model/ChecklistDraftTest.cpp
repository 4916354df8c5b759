// The rows of the checklist composer and the draft-wide reset.
#include "ComposerTestModel.h"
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

} // namespace
