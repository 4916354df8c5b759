// The checklist editor: steps typed and pasted, the save shortcut and the bound on pasted rows.
#include "Pinwell/composer/ChecklistEditor.h"
#include "ComposerViewFixture.h"
#include "Pinwell/ui-kit/MonochromeTextField.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollArea>

using namespace pinwell;
using namespace pinwell::test::composer;

namespace {

class ChecklistEditorTest : public ComposerViewTest {
protected:
    void SetUp() override
    {
        ComposerViewTest::SetUp();
        vm.selectComposerType(AttachmentType::checklist);
        QCoreApplication::processEvents();
    }
    ChecklistEditor& editor() { return *qobject_cast<ChecklistEditor*>(view->form()); }
    MonochromeTextField* row(int i) { return editor().rowFields().value(i); }
    void settleRows()
    {
        QCoreApplication::processEvents();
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
    QStringList firstThree = vm.checklistDrafts().mid(0, 3);
    EXPECT_EQ(firstThree, QStringList({"one", "two", "three"}));
    const int threeHigh = editor().findChild<QScrollArea*>()->height();

    QApplication::clipboard()->setText("4\n5\n6\n7\n8");
    QTest::keyClick(row(2), Qt::Key_End);
    QTest::keyClick(row(2), Qt::Key_V, Qt::ControlModifier);
    settleRows();
    const int sixHigh = editor().findChild<QScrollArea*>()->height();
    EXPECT_GT(sixHigh, threeHigh);
    EXPECT_EQ(sixHigh, ChecklistEditor::visibleRows * ChecklistEditor::rowHeight + 2);
}

TEST_F(ChecklistEditorTest, AHugePasteIsCutToTheRowBound)
{
    QStringList lines;
    for (int i = 0; i < 50000; ++i)
        lines.append(QString::number(i));
    QApplication::clipboard()->setText(lines.join('\n'));
    QTest::keyClick(row(0), Qt::Key_V, Qt::ControlModifier);
    settleRows();
    EXPECT_LE(vm.checklistDrafts().size(), ChecklistEditor::maximumRows + 1);
    EXPECT_LE(editor().rowFields().size(), ChecklistEditor::maximumRows + 1);
    EXPECT_EQ(vm.checklistDrafts().first(), QString("0"));
}

} // namespace
