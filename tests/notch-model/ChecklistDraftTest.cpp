// The rows of the checklist being written, their ids, and the row the editor restores.
#include "Pinwell/notch-model/ChecklistDraft.h"

#include <gtest/gtest.h>

using namespace pinwell;

namespace {

// Works on the draft alone, without a view model. Rows are addressed by id, not by position, so
// the tests note the ids first and then check which of them survive an edit.
class ChecklistDraftTest : public ::testing::Test {
protected:
    ChecklistDraft draft;
};

TEST_F(ChecklistDraftTest, PastedLinesBecomeRowsAfterTheOneTypedIn)
{
    draft.setChecklistDrafts({"one", "two", "three"});
    const QList<QUuid> ids = draft.checklistRowIDs();
    // CR LF and a lone CR each count as one line break, so this gives three lines. The first
    // replaces "two" and keeps its id, the others become new rows below it, and "three" moves from
    // index 2 to 4 with its old id. The returned id is that of the last pasted line.
    const auto focus = draft.setChecklistRowText("A\r\nB\rC", ids.at(1));
    EXPECT_EQ(draft.checklistDrafts(), (QStringList{"one", "A", "B", "C", "three"}));
    const QList<QUuid> now = draft.checklistRowIDs();
    ASSERT_EQ(now.size(), 5);
    EXPECT_EQ(now.at(0), ids.at(0));
    EXPECT_EQ(now.at(1), ids.at(1));
    EXPECT_EQ(now.at(4), ids.at(2));
    EXPECT_EQ(focus, now.at(3));
}

TEST_F(ChecklistDraftTest, ReturnMovesOnAndAddsARowOnlyAfterText)
{
    draft.setChecklistDrafts({"one", ""});
    const QList<QUuid> ids = draft.checklistRowIDs();
    EXPECT_EQ(draft.advanceChecklistRow(ids.at(0)), ids.at(1));
    EXPECT_EQ(draft.advanceChecklistRow(ids.at(1)), ids.at(1)); // empty last row: nothing added
    EXPECT_EQ(draft.checklistDrafts().size(), 2);

    // A line break at the end leaves an empty last line, which becomes a new row, and the focus
    // goes there.
    const auto next = draft.setChecklistRowText("two\n", ids.at(1));
    EXPECT_EQ(draft.checklistDrafts(), (QStringList{"one", "two", ""}));
    EXPECT_EQ(next, draft.checklistRowIDs().at(2));

    // An id that belongs to no row changes nothing and gives no row to focus.
    EXPECT_EQ(draft.setChecklistRowText("plain", QUuid::createUuid()), std::nullopt);
    EXPECT_EQ(draft.checklistRowText(ids.at(0)), QString("one"));
}

TEST_F(ChecklistDraftTest, RowIDsFollowTheNumberOfRows)
{
    draft.setChecklistDrafts({"a", "b", "c", "d"});
    const QList<QUuid> four = draft.checklistRowIDs();
    // Ids are dropped from the end and the remaining rows keep theirs. Growing again adds new ids
    // after the three that were kept.
    draft.setChecklistDrafts({"a", "b", "c"});
    EXPECT_EQ(draft.checklistRowIDs(), four.mid(0, 3));
    draft.setChecklistDrafts({"a", "b", "c", "d", "e"});
    EXPECT_EQ(draft.checklistRowIDs().mid(0, 3), four.mid(0, 3));
    EXPECT_EQ(draft.checklistRowIDs().size(), 5);
}

TEST_F(ChecklistDraftTest, TheRowIDsAgreeWithTheRowsWhenTheChangeIsAnnounced)
{
    QList<qsizetype> seen;
    // Notes the difference between ids and rows at the moment of the signal. If the rows were cut
    // from four to one before the ids, a listener would see 3 here instead of 0.
    QObject::connect(&draft, &ChecklistDraft::checklistDraftsChanged, &draft, [&] {
        seen.append(draft.checklistRowIDs().size() - draft.checklistDrafts().size());
    });
    draft.setChecklistDrafts({"a", "b", "c", "d"});
    draft.setChecklistDrafts({"a"});
    EXPECT_EQ(seen, (QList<qsizetype>{0, 0}));
}

TEST_F(ChecklistDraftTest, WhileLockedTheEditorChangesNoRow)
{
    draft.setChecklistDrafts({"one", "two"});
    const QList<QUuid> ids = draft.checklistRowIDs();
    draft.setLocked(true);
    // A refused edit returns no row to focus, so the caller can tell it from an accepted one.
    EXPECT_EQ(draft.setChecklistRowText("A\nB", ids.at(0)), std::nullopt);
    EXPECT_EQ(draft.advanceChecklistRow(ids.at(1)), std::nullopt);
    draft.addChecklistRow();
    EXPECT_EQ(draft.checklistDrafts(), (QStringList{"one", "two"}));

    draft.setLocked(false);
    draft.addChecklistRow();
    EXPECT_EQ(draft.checklistDrafts(), (QStringList{"one", "two", ""}));
}

TEST_F(ChecklistDraftTest, TheEditedRowIsRestoredOnceAndOnlyWhileItExists)
{
    draft.setChecklistDrafts({"a", "b", "c"});
    const QUuid row = draft.checklistRowIDs().at(2);
    draft.setChecklistEditingRowID(row);
    draft.setChecklistSelection(row, TextRange{1, 0});

    // Remembers the row being edited and its selection. Taking them also clears them, so a second
    // take finds nothing and cannot move the focus again.
    draft.keepEditingForRestoration();
    EXPECT_EQ(draft.takePendingChecklistRestoration(),
              (ChecklistRestoration{row, TextRange{1, 0}}));
    EXPECT_EQ(draft.takePendingChecklistRestoration(), std::nullopt);

    // This removes the third row, the one being edited. There is nothing left to return to, so
    // nothing is kept.
    draft.setChecklistDrafts({"a", "b"});
    draft.keepEditingForRestoration();
    EXPECT_EQ(draft.pendingChecklistRestoration(), std::nullopt);

    draft.forgetEditing();
    EXPECT_EQ(draft.checklistEditingRowID(), std::nullopt);
    EXPECT_TRUE(draft.checklistSelections().isEmpty());
}

} // namespace
