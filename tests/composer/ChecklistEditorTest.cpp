// The checklist editor: steps typed and pasted, the save shortcut and the bound on pasted rows.
#include "Pinwell/composer/ChecklistEditor.h"
#include "ComposerViewFixture.h"
#include "Pinwell/ui-kit/MonochromeTextField.h"
#include "Pinwell/ui-kit/PinwellArrowCursorRegion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScrollArea>

using namespace pinwell;
using namespace pinwell::test::composer;

namespace {

// Opens the composer on its checklist form for each test and reaches the form's rows through the
// view, while the drafts are read from the view model.
class ChecklistEditorTest : public ComposerViewTest {
protected:
    void SetUp() override
    {
        ComposerViewTest::SetUp();
        // Six rows of 25 and the five gaps of 6 between them make 150 + 30 = 180.
        vm.checklist().setChecklistViewportHeight(
            180); // as the pill publishes it with room for six rows
        vm.selectComposerType(AttachmentType::checklist);
        QCoreApplication::processEvents();
    }
    // Holds only while the checklist form is the one shown; with another form the cast gives null
    // and the dereference is invalid.
    ChecklistEditor& editor() { return *qobject_cast<ChecklistEditor*>(view->form()); }
    // Looked up afresh on each call, so a test doesn't keep a field across a rebuild of the rows.
    // An index out of range gives null.
    MonochromeTextField* row(int i) { return editor().rowFields().value(i); }
    void settleRows()
    {
        QCoreApplication::processEvents();
        // processEvents() leaves deferred deletions pending when no event loop is running, so they
        // are delivered here by hand, for all objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(ChecklistEditorTest, ReturnAddsAStepAndCtrlReturnSavesTheSteps)
{
    QTest::keyClicks(row(0), "a");
    QTest::keyClick(row(0), Qt::Key_Return);
    settleRows();
    QTest::keyClicks(row(1), "b");
    QTest::keyClick(row(1), Qt::Key_Return, Qt::ControlModifier);
    t.settle();
    ASSERT_EQ(t.repository.cues.size(), 1);
    const auto* checklist =
        std::get_if<ContinuationPayload::Checklist>(&t.repository.cues.first().payload.value);
    ASSERT_TRUE(checklist);
    ASSERT_EQ(checklist->items.size(), 2);
    EXPECT_EQ(checklist->items.at(0).text, QString("a"));
    EXPECT_EQ(checklist->items.at(1).text, QString("b"));
}

TEST_F(ChecklistEditorTest, PastedLinesBecomeStepsAndTheEditorScrollsAfterSix)
{
    QApplication::clipboard()->setText("one\ntwo\nthree");
    QTest::keyClick(row(0), Qt::Key_V, Qt::ControlModifier);
    settleRows();
    // Only the first three drafts are compared, which leaves room for a blank row after them.
    QStringList firstThree = vm.checklist().checklistDrafts().mid(0, 3);
    EXPECT_EQ(firstThree, QStringList({"one", "two", "three"}));
    const int threeHigh = editor().findChild<QScrollArea*>()->height();

    QApplication::clipboard()->setText("4\n5\n6\n7\n8");
    // End puts the caret behind the third step's text. Five more lines then make at least seven
    // rows, even if the first of them joins that text, so the list passes six.
    QTest::keyClick(row(2), Qt::Key_End);
    QTest::keyClick(row(2), Qt::Key_V, Qt::ControlModifier);
    settleRows();
    const int sixHigh = editor().findChild<QScrollArea*>()->height();
    EXPECT_GT(sixHigh, threeHigh);
    EXPECT_EQ(sixHigh, 180); // six rows of 25 with 6 between them, then it scrolls
}

TEST_F(ChecklistEditorTest, AHugePasteIsCutToTheRowBound)
{
    QStringList lines;
    for (int i = 0; i < 50000; ++i)
        lines.append(QString::number(i));
    QApplication::clipboard()->setText(lines.join('\n'));
    QTest::keyClick(row(0), Qt::Key_V, Qt::ControlModifier);
    settleRows();
    // One row above the bound is allowed, as for a blank row at the end. The first draft still
    // being "0" shows that the paste is cut at its end, not its start.
    EXPECT_LE(vm.checklist().checklistDrafts().size(), ChecklistEditor::maximumRows + 1);
    EXPECT_LE(editor().rowFields().size(), ChecklistEditor::maximumRows + 1);
    EXPECT_EQ(vm.checklist().checklistDrafts().first(), QString("0"));
}

TEST_F(ChecklistEditorTest, TheViewportGrowsRowByRowUpToSixAndThePillsRoom)
{
    struct Case {
        int rows;
        double published;
        int height;
    };
    // Height is rows * 25 + (rows - 1) * 6, capped by six rows and by the published room. Two rows
    // give 56 and three give 87; nine would need 273 and stop at 180; six rows in a room of 87 get
    // 87.
    const Case cases[] = {{2, 180, 56}, {3, 180, 87}, {6, 180, 180}, {9, 180, 180}, {6, 87, 87}};
    for (const Case& c : cases) {
        vm.checklist().setChecklistDrafts(QStringList(c.rows, QStringLiteral("x")));
        vm.checklist().setChecklistViewportHeight(c.published);
        settleRows();
        EXPECT_EQ(editor().viewportHeight(), c.height) << c.rows << " rows";
        EXPECT_EQ(editor().findChild<QScrollArea*>()->maximumHeight(), c.height)
            << c.rows << " rows";
    }
}

TEST_F(ChecklistEditorTest, OnlyTheFirstEmptyRowAsksForAStep)
{
    // Two empty rows and a filled one cover the three outcomes: the first empty row asks for a
    // step, a later empty one for another, and a row with text has no placeholder.
    vm.checklist().setChecklistDrafts({QString(), QString(), QStringLiteral("b")});
    settleRows();
    EXPECT_EQ(row(0)->placeholderText(), QString("Add a step"));
    EXPECT_EQ(row(1)->placeholderText(), QString("Add another"));
    EXPECT_EQ(row(2)->placeholderText(), QString());
}

TEST_F(ChecklistEditorTest, ReturnOnABlankLastRowStaysAndEscapeCloses)
{
    settleRows();
    // Counted rather than assumed, so the test doesn't depend on how many rows a fresh checklist
    // starts with.
    const int rows = int(vm.checklist().checklistDrafts().size());
    // Spaces alone count as blank, so Return must not add a step after them.
    QTest::keyClicks(row(rows - 1), "   ");
    QTest::keyClick(row(rows - 1), Qt::Key_Return);
    settleRows();
    EXPECT_EQ(vm.checklist().checklistDrafts().size(), rows);
    QTest::keyClick(row(0), Qt::Key_Escape);
    EXPECT_EQ(vm.state().kind(), NotchState::Kind::sleeping);
}

TEST_F(ChecklistEditorTest, AnInputMethodsCompositionKeepsReturnAndEscape)
{
    settleRows();
    // Preedit text is not yet part of the field. While it stands, Return and Escape belong to the
    // input method, so they must neither add a row nor close the composer.
    QInputMethodEvent preedit(QStringLiteral("か"), {});
    QCoreApplication::sendEvent(row(0), &preedit);
    const int rows = int(vm.checklist().checklistDrafts().size());
    QTest::keyClick(row(0), Qt::Key_Return);
    QTest::keyClick(row(0), Qt::Key_Escape);
    settleRows();
    EXPECT_EQ(vm.checklist().checklistDrafts().size(), rows);
    EXPECT_NE(vm.state().kind(), NotchState::Kind::sleeping);
    // A committed text with line breaks becomes steps like a paste.
    QInputMethodEvent commit;
    // An event with a commit string and no preedit ends the composition and puts the text into the
    // field.
    commit.setCommitString(QStringLiteral("x\ny"));
    QCoreApplication::sendEvent(row(0), &commit);
    settleRows();
    EXPECT_EQ(vm.checklist().checklistDrafts().mid(0, 2), QStringList({"x", "y"}));
}

// "Add step" and the library menu stand on one row with an arrow region behind it.
TEST_F(ChecklistEditorTest, TheToolbarRowHasTheArrowBehindItsButtons)
{
    QWidget* addStep = editor().addStepButton();
    QWidget* toolbar = addStep->parentWidget();
    ASSERT_TRUE(toolbar);
    auto* region =
        toolbar->findChild<PinwellArrowCursorRegion*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(region);
    EXPECT_EQ(region->geometry(), toolbar->rect());
    // Child widgets are listed from the bottom of the stack up, so the first one lies behind its
    // siblings.
    EXPECT_EQ(toolbar->children().first(), region) << "the buttons stand in front of it";
    EXPECT_TRUE(toolbar->isAncestorOf(editor().findChild<QWidget*>("savedChecklists")));
}

TEST_F(ChecklistEditorTest, AddStepAppendsARowAndTheLibraryOffersCompletedChecklists)
{
    const int rows = int(vm.checklist().checklistDrafts().size());
    qobject_cast<QAbstractButton*>(editor().addStepButton())->click();
    settleRows();
    EXPECT_EQ(vm.checklist().checklistDrafts().size(), rows + 1);

    // The caller owns the menu that is returned, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(editor().makeLibraryMenu());
    const QList<QAction*> actions = menu->actions();
    // Stops the test before last() is called on an empty list.
    ASSERT_GE(actions.size(), 3);
    EXPECT_EQ(actions.last()->text(), QString("Open all checklists"));
}

} // namespace
