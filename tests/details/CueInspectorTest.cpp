// The inspector as a person uses it: what it shows for each kind of cue, the checklist, note
// editing (an edit is never lost), copying, the menu, the footers and Recently Deleted.
#include "InspectorFixture.h"

#include "Pinwell/details/ChecklistStepList.h"
#include "Pinwell/details/CueFacts.h"
#include "Pinwell/details/LineLimitedLabel.h"
#include "Pinwell/details/LinkCopyFeedback.h"
#include "Pinwell/storage/PinwellPreferences.h"
#include "Pinwell/storage/RecentlyDeletedCue.h"
#include "Pinwell/ui-kit/PinwellDivider.h"
#include "Pinwell/ui-kit/PinwellMenuButton.h"
#include "Pinwell/ui-kit/PlainToolTip.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

using namespace pinwell;
using namespace pinwell::test;
using namespace pinwell::test::details;
using namespace std::chrono_literals;

// The match is on whole texts: contains() on the returned list finds a label whose full text is
// the one asked for, not a label that merely includes it. isVisibleTo(root) asks whether the label
// would be seen if root were shown, so labels of a hidden form are left out even when root itself
// is not on screen. Empty labels are dropped.
QStringList pinwell::test::details::labelsIn(const QWidget* root)
{
    QStringList texts;
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisibleTo(root) && !label->text().isEmpty())
            texts << label->text();
    return texts;
}

// Returns the first button whose text is exactly the one given and which is not hidden within
// root, or nullptr. The tests read nullptr as proof that a button is absent, and some use the
// result directly, relying on it being there. A button that carries only an accessible name, such
// as the close button, is not found this way.
QAbstractButton* pinwell::test::details::buttonIn(const QWidget* root, const QString& text)
{
    for (QAbstractButton* candidate : root->findChildren<QAbstractButton*>())
        if (candidate->text() == text && candidate->isVisibleTo(root))
            return candidate;
    return nullptr;
}

// Separators are written as a dash, so comparing one list checks the titles, their order and their
// grouping together.
QStringList InspectorTest::menuTitles() const
{
    QStringList titles;
    for (QAction* action : inspector->actionsMenu()->actions())
        titles << (action->isSeparator() ? QStringLiteral("—") : action->text());
    return titles;
}

// Gives nullptr when the form has no checklist, which the two helpers below check before they
// touch the list.
ChecklistStepList* InspectorTest::steps() const
{
    const auto lists = all<ChecklistStepList>();
    return lists.isEmpty() ? nullptr : lists.first();
}

// A step has no widget of its own, so the click goes to the list's viewport at the centre of the
// row's rectangle. The row is scrolled into view first because visualRect() is in viewport
// coordinates, and a row outside the view would give a point outside it. The helper does not
// settle: the caller can look at the busy state straight after the click.
void InspectorTest::clickStep(int row)
{
    ChecklistStepList* list = steps();
    ASSERT_NE(list, nullptr);
    list->scrollTo(list->model()->index(row, 0));
    const QRect place = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
}

// Expects a menu of exactly one action and triggers that action directly. Triggering from code
// does not close a popup, so the menu is closed by hand, and settle() then lets the change finish
// before the caller looks at the result. A failed ASSERT here leaves only this helper; the calling
// test goes on.
void InspectorTest::chooseFromStepMenu(int row, const QString& item)
{
    ChecklistStepList* list = steps();
    ASSERT_NE(list, nullptr);
    QMenu* menu = list->openContextMenu(row, list->mapToGlobal(QPoint(4, 4)));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), item);
    menu->actions().first()->trigger();
    menu->close();
    settle();
}

TEST_F(InspectorTest, aMissingCueSaysSoAndADeletedOneTurnsIntoThatForm)
{
    const Continuation cue = cueOf(ContinuationPayload::note("Call back"));
    t.load({cue});
    // A fresh id matches no loaded cue, so the first form shown is the unavailable one. Giving the
    // same inspector a real id must then bring up the cue itself.
    show(QUuid::createUuid());
    EXPECT_TRUE(labels().contains("This cue is no longer available."));

    inspector->setContinuationID(cue.id);
    EXPECT_TRUE(labels().contains("Call back"));
    EXPECT_TRUE(labels().contains("Note cue"));

    // The deletion goes through the model while the inspector still holds the cue's id. No
    // setContinuationID() call follows, so the form has to change because the inspector follows
    // the model.
    model().cues().markBusy(cue.id);
    model().cues().enqueueMutation([this, id = cue.id] { return model().cues().deleteCue(id); });
    settle();
    EXPECT_TRUE(labels().contains("This cue is no longer available."));
}

TEST_F(InspectorTest, theCloseButtonClosesItInEveryForm)
{
    const Continuation cue = cueOf(ContinuationPayload::note("Call back"));
    t.load({cue});
    // The button is looked up by accessible name because it has no text to search for. The comma
    // expression clicks and then returns true, and returning at once means the button list is not
    // walked any further after the click has run its handler.
    const auto pressClose = [this] {
        for (auto* button : all<QAbstractButton>())
            if (button->accessibleName() == "Close inspector" &&
                button->isVisibleTo(inspector.get()))
                return button->click(), true;
        return false;
    };
    // The three forms are the full inspector, the content-only one and, through an id no cue has,
    // the unavailable one. The counter is reset for each, so a count of 1 means one close call per
    // click.
    const struct {
        QUuid id;
        CueInspector::Options options;
    } forms[] = {{cue.id, {}}, {cue.id, {.contentOnly = true}}, {QUuid::createUuid(), {}}};
    for (const auto& form : forms) {
        closed = 0;
        show(form.id, form.options);
        EXPECT_TRUE(pressClose());
        EXPECT_EQ(closed, 1);
    }
}

TEST_F(InspectorTest, outsideTextIsShownAsWrittenNeverAsMarkup)
{
    const Continuation note = cueOf(ContinuationPayload::note("<b>bold</b> & <i>x"));
    const Continuation list = cueOf(ContinuationPayload::checklist({step("<b>x")}));
    t.load({note, list});
    show(note.id);
    // A QLabel left at its default guesses from the text whether it is markup and would draw
    // "<b>bold</b>" as a bold word. So the format itself is checked on the labels as well as the
    // text they hold.
    for (QLabel* label : all<QLabel>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    EXPECT_TRUE(labels().contains("<b>bold</b> & <i>x"));
    inspector->setContinuationID(list.id);
    settle();
    const auto lists = all<ChecklistStepList>();
    ASSERT_EQ(lists.size(), 1);
    // Steps are painted by the list and are not labels, so the loop above does not reach them; the
    // list is asked for the text it draws.
    EXPECT_EQ(lists[0]->shownText(0), "<b>x");
}

TEST_F(InspectorTest, aStepIsTickedSkippedAndIncludedWithTheProgressFollowing)
{
    const Continuation cue =
        cueOf(ContinuationPayload::checklist({step("Pack"), step("Call"), step("Go")}));
    t.load({cue});
    show(cue.id);
    EXPECT_TRUE(labels().contains("0 of 3 complete"));

    // Holding the gate keeps the store from finishing the tick, so the state in between lasts long
    // enough to be checked. Without it the cue could be free again before the look at isEnabled().
    t.store.gate.hold();
    clickStep(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(steps()->isEnabled()) << "rows wait while the cue is busy";
    t.store.gate.release();
    settle();
    EXPECT_TRUE(labels().contains("1 of 3 complete"));

    chooseFromStepMenu(1, "Skip this step");
    // The progress line has two wordings. With nothing skipped it reads "1 of 3 complete"; once a
    // step is skipped it counts ticked, skipped and total apart, and the total stays 3 because a
    // skipped step still belongs to the list. Including the step again brings back the short
    // wording.
    EXPECT_TRUE(labels().contains("1 complete, 1 skipped, 3 total"));
    EXPECT_EQ(steps()->shownText(1), "Call — Not needed this time");
    EXPECT_TRUE(steps()->isStruckThrough(1));
    EXPECT_EQ(steps()->accessibleValue(1), "Not needed this time");

    chooseFromStepMenu(1, "Include this step");
    EXPECT_TRUE(labels().contains("1 of 3 complete"));
    EXPECT_FALSE(steps()->isStruckThrough(1));
    // Including a step clears the skipped value instead of storing false, so the saved step is the
    // same as one that was never skipped.
    EXPECT_EQ(t.store.cues.first().payload.as<ContinuationPayload::Checklist>()->items[1].skipped,
              std::nullopt);
}

// A long list is one painted view, not a widget per step; its rows wrap to the width and the
// list takes its whole height inside the page, so the last step is reached by scrolling the page.
TEST_F(InspectorTest, aLongChecklistIsOnePaintedListThatGrowsWithItsSteps)
{
    QList<ChecklistItem> items;
    // The text has to be too long for one line at the first width and short enough for one line at
    // 900, as the row heights are compared at both.
    for (int i = 0; i < 400; ++i)
        items << step(QStringLiteral("Step %1 with a text long enough to wrap onto a second line "
                                     "in a narrow inspector")
                          .arg(i));
    const Continuation cue = cueOf(ContinuationPayload::checklist(items));
    t.load({cue});
    show(cue.id);
    ChecklistStepList* list = steps();
    ASSERT_NE(list, nullptr);
    // The limit leaves room for the inspector's own buttons, while one button per step would give
    // at least 400.
    EXPECT_LE(all<QAbstractButton>().size(), 10) << "no button per step";
    const int single = list->fontMetrics().lineSpacing();
    // Together with the check after the resize this tells wrapped from unwrapped. With a line
    // spacing of 15, say, row 0 must be taller than 30 while narrow and shorter than 39 when wide,
    // where 39 is two lines plus the gap of 9.
    EXPECT_GT(list->rowHeight(0), 2 * single) << "a long step wraps";
    int total = 0;
    for (int row = 0; row < 400; ++row)
        total += list->rowHeight(row);
    EXPECT_EQ(list->height(), total) << "the list never scrolls by itself";
    // The two last rows have texts of the same length, differing in one digit, so they wrap alike
    // and the gap is all that separates their heights. The list height above is the plain sum of
    // the rows, which means the gap is part of the row before it.
    EXPECT_EQ(list->rowHeight(399) + 9, list->rowHeight(398)) << "9 between rows, none after";

    inspector->resize(900, 640);
    settle();
    EXPECT_LT(list->rowHeight(0), 2 * single + 9) << "a wider inspector unwraps the rows";
    // Clicking the last row after the resize shows that the place of a row follows the new layout:
    // a stale height would tick another step or none.
    clickStep(399);
    settle();
    EXPECT_TRUE(
        t.store.cues.first().payload.as<ContinuationPayload::Checklist>()->items[399].isComplete);
}

// Screen readers hear each step with its checked state: ticked steps checked, open and skipped
// ones not.
TEST_F(InspectorTest, eachStepsCheckedStateIsReadOut)
{
    const Continuation cue = cueOf(ContinuationPayload::checklist(
        {step("Pack", true), step("Call"), step("Go", false, true)}));
    t.load({cue});
    show(cue.id);
    // The rows are painted, so a screen reader can learn of them only through the children of the
    // list's accessible interface. Each child must be checkable, the skipped one too, even though
    // it reports itself unchecked.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(steps());
    ASSERT_NE(list, nullptr);
    QHash<QString, bool> checked;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* row = list->child(i);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->state().checkable) << i;
        // Keyed by name, the map checks each spoken text together with its state and does not
        // depend on the order of the children.
        checked.insert(row->text(QAccessible::Name), row->state().checked);
    }
    EXPECT_EQ(checked, (QHash<QString, bool>{{"Pack", true}, {"Call", false}, {"Go", false}}));
}

// In the dashboard's 260-point panel a long progress line wraps under itself rather than being
// cut, beside the "Checklist" heading and within the panel.
TEST_F(InspectorTest, aLongProgressLineWrapsInsteadOfBeingCut)
{
    const Continuation cue = cueOf(ContinuationPayload::checklist(
        {step("a", true), step("b", false, true), step("c"), step("d"), step("e")}));
    t.load({cue});
    show(cue.id);
    // Language and width change after the cue is shown, so the line must be worded and laid out
    // again in a form that already exists.
    language.setSelection(AppLanguage::de);
    inspector->setFixedWidth(260);
    settle();
    auto* progress = inspector->findChild<QLabel*>("checklistProgress");
    ASSERT_NE(progress, nullptr);
    // The expected text comes from checklistProgressText(), so a new translation does not break
    // the test; what is compared is that the label holds all of it.
    const QString full =
        checklistProgressText(cue.payload.as<ContinuationPayload::Checklist>()->items, language);
    EXPECT_EQ(progress->text(), full) << "nothing left out";
    const QFontMetrics metrics(progress->font());
    // This is a condition for the rest to mean anything: if the font let the text fit on one line,
    // a height of two lines would prove nothing, so the test stops here instead.
    ASSERT_GT(metrics.horizontalAdvance(full), progress->width()) << "long enough to wrap here";
    EXPECT_GE(progress->height(), 2 * metrics.lineSpacing()) << "on two lines or more";
    const QRect area(progress->mapTo(inspector.get(), QPoint()), progress->size());
    EXPECT_LE(area.right(), inspector->width());
}

TEST_F(InspectorTest, theProgressLineIsTranslated)
{
    const Continuation cue =
        cueOf(ContinuationPayload::checklist({step("a", true), step("b", false, true)}));
    t.load({cue});
    show(cue.id);
    language.setSelection(AppLanguage::de);
    settle();
    const QStringList shown = labels();
    // The German wording itself is not fixed here. It is enough that the English line is gone and
    // that one label still carries the numbers, 1 for ticked and skipped and 2 for the total.
    EXPECT_FALSE(shown.contains("1 complete, 1 skipped, 2 total"));
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString& text) {
        return text.contains("1") && text.contains("2");
    }));
}

TEST_F(InspectorTest, aSavedNoteEditReachesTheCueFileWithItsUpdateDate)
{
    const Continuation cue = cueOf(ContinuationPayload::note("Old text"));
    t.load({cue});
    show(cue.id);
    inspector->beginNoteEditing();
    auto* editor = inspector->findChild<QPlainTextEdit*>();
    ASSERT_TRUE(editor && editor->isVisibleTo(inspector.get()));
    EXPECT_EQ(editor->toPlainText(), "Old text");
    EXPECT_EQ(button("Done"), nullptr) << "no footer while editing";
    // The spaces around the text are there on purpose: the draft must reach the store and the
    // screen exactly as typed, not trimmed.
    editor->setPlainText("  New text ");
    inspector->saveNote();
    // saveNote() returns before the save is finished, so the pending flag is read between the call
    // and settle(). Editing ends once the save has gone through.
    EXPECT_TRUE(inspector->noteSavePending());
    settle();
    EXPECT_FALSE(inspector->isEditingNote());
    ASSERT_FALSE(t.store.updates.isEmpty());
    const Continuation saved = t.store.updates.last();
    EXPECT_EQ(saved.payload.as<ContinuationPayload::Note>()->text, "  New text ");
    // The time comes from the test's clock, which moves only when told to, so the update date can
    // be compared exactly.
    EXPECT_EQ(saved.updatedAt, t.clock.now());
    EXPECT_TRUE(labels().contains("  New text "));
}

TEST_F(InspectorTest, anEditInProgressSurvivesShowingAnotherCueAndClosing)
{
    const Continuation first = cueOf(ContinuationPayload::note("First"));
    const Continuation second = cueOf(ContinuationPayload::note("Second"));
    t.load({first, second});
    show(first.id);
    inspector->beginNoteEditing();
    inspector->findChild<QPlainTextEdit*>()->setPlainText("First, half rewritten");

    // Moving to another cue neither saves nor drops the draft. The second cue opens as plain text,
    // and the first one returns to editing with its draft when it is shown again.
    inspector->setContinuationID(second.id);
    settle();
    EXPECT_FALSE(inspector->isEditingNote());
    EXPECT_TRUE(labels().contains("Second"));

    inspector->setContinuationID(first.id);
    settle();
    EXPECT_TRUE(inspector->isEditingNote());
    EXPECT_EQ(inspector->noteDraft(), "First, half rewritten");

    inspector->hide();
    inspector->show();
    settle();
    EXPECT_EQ(inspector->noteDraft(), "First, half rewritten");

    // After a cancel the test leaves the cue and comes back, because that is where a draft still
    // kept would show up again. The store saw no update at all: switching, hiding and cancelling
    // write nothing.
    inspector->cancelNoteEditing();
    inspector->setContinuationID(second.id);
    inspector->setContinuationID(first.id);
    settle();
    EXPECT_FALSE(inspector->isEditingNote()) << "a cancelled edit is gone";
    EXPECT_TRUE(t.store.updates.isEmpty());
}

TEST_F(InspectorTest, aBlankDraftCannotBeSavedAndEscapeWaitsForAPendingSave)
{
    const Continuation cue = cueOf(ContinuationPayload::note("Text"));
    t.load({cue});
    show(cue.id);
    inspector->beginNoteEditing();
    auto* editor = inspector->findChild<QPlainTextEdit*>();
    // Spaces and line breaks alone count as blank. The check only decides whether saving is
    // allowed; it does not trim a draft that has other text.
    editor->setPlainText(" \n ");
    EXPECT_FALSE(button("Save")->isEnabled());
    editor->setPlainText("Text 2");
    // With the gate held, settle() returns while the save is still open, which is the moment
    // Escape has to be ignored. If the key cancelled editing here, the form would leave a draft
    // whose save had not yet succeeded.
    t.store.gate.hold();
    inspector->saveNote();
    settle();
    // The key event is sent straight to the editor and handled before sendEvent() returns, so it
    // does not depend on which widget has the focus.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(editor, &escape);
    EXPECT_TRUE(inspector->isEditingNote()) << "Escape does nothing while a save is pending";
    t.store.gate.release();
    settle();
    EXPECT_FALSE(inspector->isEditingNote());
}

TEST_F(InspectorTest, copyCuePutsThePlainTextOnTheClipboardAndSaysCopiedBriefly)
{
    Continuation cue = cueOf(ContinuationPayload::link("https://example.com/"));
    cue.linkMessage = " read ";
    t.load({cue});
    show(cue.id);
    inspector->copyWholeCue();
    // The message is trimmed, " read " becoming "read", and a blank line parts it from the link.
    EXPECT_EQ(clipboard.held, "read\n\nhttps://example.com/");
    EXPECT_TRUE(inspector->copiedWholeCue());
    settle();
    EXPECT_EQ(inspector->findChild<QWidget*>("cueActions")->toolTip(), plainToolTip("Copied"));
    // A second copy starts the time anew. The copies are at 0 and 1000 ms; at 2000 the word is
    // still there, though the first copy's 1500 ms have passed, and at 2500, which is 1500 after
    // the second copy, it is gone.
    t.clock.advance(1000ms);
    inspector->copyWholeCue();
    t.clock.advance(1000ms);
    EXPECT_TRUE(inspector->copiedWholeCue());
    t.clock.advance(500ms);
    EXPECT_FALSE(inspector->copiedWholeCue());

    // When the clipboard takes nothing, the inspector must not claim that it was copied.
    clipboard.refuses = true;
    inspector->copyWholeCue();
    EXPECT_FALSE(inspector->copiedWholeCue());
}

TEST_F(InspectorTest, copyLinkReadsCopiedForOneAndAHalfSeconds)
{
    const Continuation cue = cueOf(ContinuationPayload::link(" https://example.com/a "));
    t.load({cue});
    show(cue.id);
    button("Copy Link")->click();
    // The link is copied as stored, with the spaces around it.
    EXPECT_EQ(clipboard.held, " https://example.com/a ");
    settle();
    ASSERT_NE(button("Copied"), nullptr);
    // The button is looked up by its new text, since "Copy Link" no longer matches while the word
    // shows. Its accessible name says what was copied, which the short text leaves out.
    EXPECT_EQ(button("Copied")->accessibleName(), "Link copied");
    // Advancing by exactly the pause must be enough: the text goes back when the time is reached,
    // not at some later moment.
    t.clock.advance(LinkCopyFeedback::pause);
    settle();
    EXPECT_NE(button("Copy Link"), nullptr);
}

TEST_F(InspectorTest, theMenuOffersWhatFitsTheCue)
{
    Continuation note = cueOf(ContinuationPayload::note("n"));
    Continuation doneNote = cueOf(ContinuationPayload::note("d"));
    doneNote.completedAt = t.clock.now();
    Continuation doneList = cueOf(ContinuationPayload::checklist({step("a", true)}));
    doneList.completedAt = t.clock.now();
    Continuation emptyDoneList = cueOf(ContinuationPayload::checklist({}));
    emptyDoneList.completedAt = t.clock.now();
    t.load({note, doneNote, doneList, emptyDoneList});
    show(note.id);
    const struct {
        QUuid id;
        QStringList titles;
    } cases[] = {
        {note.id, {"Edit note", "Copy cue", "—", "Delete cue"}},
        {doneNote.id, {"Edit note", "Copy cue", "Do Later", "—", "Delete cue"}},
        {doneList.id, {"Use checklist again", "Copy cue", "Do Later", "—", "Delete cue"}},
        {emptyDoneList.id, {"Copy cue", "Do Later", "—", "Delete cue"}},
    };
    for (const auto& c : cases) {
        inspector->setContinuationID(c.id);
        settle();
        EXPECT_EQ(menuTitles(), c.titles);
    }
    inspector->setContinuationID(note.id);
    inspector->beginNoteEditing();
    settle();
    // While a note is being edited, editing and copying are withdrawn and deletion stays, still
    // behind its separator, which then comes first.
    EXPECT_EQ(menuTitles(), QStringList({"—", "Delete cue"}));
}

TEST_F(InspectorTest, deleteCueClosesAtOnceAndMovesTheCueToRecentlyDeleted)
{
    const Continuation cue = cueOf(ContinuationPayload::note("bye"));
    t.load({cue});
    show(cue.id);
    inspector->deleteCueAndClose();
    // The counter is read before settle(): closing does not wait for the deletion to be carried
    // out.
    EXPECT_EQ(closed, 1);
    settle();
    EXPECT_TRUE(model().cues().continuations().isEmpty());
}

TEST_F(InspectorTest, aSetAsideCuesButtonsAndDateStayWholeInTheDashboardsWidth)
{
    Continuation cue = cueOf(ContinuationPayload::note("later"));
    // A snooze date in the future makes the cue a set-aside one, which brings the date label that
    // is measured below.
    cue.snoozedUntil = t.clock.now().addDays(40);
    t.load({cue});
    // German names Do Later at length: in the narrow panel it goes under Done rather than
    // being cut.
    for (const AppLanguage chosen : {AppLanguage::en, AppLanguage::de, AppLanguage::ar}) {
        SCOPED_TRACE(rawValue(chosen).toStdString());
        show(cue.id);
        language.setSelection(chosen);
        inspector->setLayoutDirection(language.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        settle();
        auto* later = inspector->findChild<PinwellMenuButton*>("doLater");
        auto* date = inspector->findChild<QLabel*>("snoozedUntil");
        // Done is found by its translated text, so the lookup has to come after the language is
        // chosen and the form has settled.
        QAbstractButton* done = button(language.lookup("Done"));
        ASSERT_TRUE(later && date && done);
        // The dashboard's information panel holds the inspector 260 points wide.
        for (const int width : {900, 260}) {
            inspector->setFixedWidth(width);
            settle();
            ASSERT_EQ(inspector->width(), width);
            // The widgets may sit in different parents, so their rectangles are brought into the
            // inspector's coordinates before they are compared for overlap.
            const auto area = [this](QWidget* w) {
                return QRect(w->mapTo(inspector.get(), QPoint()), w->size());
            };
            for (QWidget* whole : {static_cast<QWidget*>(later), static_cast<QWidget*>(date),
                                   static_cast<QWidget*>(done)}) {
                // Arabic text may settle a pixel wider after it was laid out.
                EXPECT_GE(whole->width() + 1, whole->sizeHint().width()) << width;
                EXPECT_GE(whole->height(), whole->sizeHint().height()) << width;
                EXPECT_LE(area(whole).right(), inspector->width()) << width;
            }
            EXPECT_FALSE(area(later).intersects(area(date))) << width;
            EXPECT_FALSE(area(later).intersects(area(done))) << width;
            // A shortened title could still fill a button of the right size, so the text actually
            // drawn is compared as well.
            EXPECT_EQ(later->shownTitle(), language.lookup("Do Later")) << width;
        }
    }
}

TEST_F(InspectorTest, theFooterFollowsTheCue)
{
    Continuation open = cueOf(ContinuationPayload::note("open"));
    t.load({open});
    show(open.id);
    ASSERT_NE(button("Done"), nullptr);
    auto* later = inspector->findChild<PinwellMenuButton*>("doLater");
    ASSERT_NE(later, nullptr);
    QStringList presets;
    for (QAction* action : later->menu()->actions())
        presets << action->text();
    EXPECT_EQ(presets,
              QStringList({"In 10 Minutes", "In 30 Minutes", "In 1 Hour", "Tomorrow Morning"}));

    // Index 2 is "In 1 Hour" in the list just checked, hence the 3600 seconds expected on the cue.
    later->menu()->actions()[2]->trigger();
    settle();
    EXPECT_EQ(model().cues().continuations().first().snoozedUntil, t.clock.now().addSecs(3600));
    EXPECT_NE(inspector->findChild<QLabel*>("snoozedUntil"), nullptr);

    // Done and "Mark as waiting" replace each other: finishing the cue swaps one for the other,
    // and the second click takes it back. The set-aside cue can be finished directly, without
    // ending its snooze first.
    button("Done")->click();
    settle();
    ASSERT_NE(button("Mark as waiting"), nullptr);
    EXPECT_EQ(button("Done"), nullptr);
    button("Mark as waiting")->click();
    settle();
    EXPECT_NE(button("Done"), nullptr);
}

TEST_F(InspectorTest, aRecentlyDeletedCueIsRestoredOrDeletedForGoodFromItsFooter)
{
    Continuation cue = cueOf(ContinuationPayload::note("gone"));
    cue.completedAt = t.clock.now();
    t.store.deleted = {RecentlyDeletedCue{cue, t.clock.now()}};
    t.load({});
    show(cue.id);
    EXPECT_TRUE(labels().contains("This cue is no longer available."));
    // The same id is unavailable in the normal mode and found in recovery mode, because only there
    // does the inspector look among the deleted cues.
    inspector->setRecoveryMode(true);
    settle();
    EXPECT_TRUE(labels().contains("gone"));
    EXPECT_FALSE(button("Restore")->isEnabled()) << "without the dashboard's action";
    // The cue was completed before it was deleted, and a completed cue would otherwise offer this
    // button; recovery mode replaces the usual footer.
    EXPECT_EQ(button("Mark as waiting"), nullptr);
    EXPECT_EQ(menuTitles(), QStringList({"Copy cue", "—", "Restore", "Delete permanently"}));

    int restored = 0;
    // Restore is enabled only when there is a callback to run. rebuild() makes the buttons again
    // with the callback in place, and the button is then looked up anew.
    inspector->onRestore = [&] { ++restored; };
    inspector->rebuild();
    button("Restore")->click();
    EXPECT_EQ(restored, 1);
}

// The recovery buttons sit side by side, 10 apart, while the inspector is wide enough, and one
// above the other, 8 apart along the leading edge, when it is narrowed, and back again.
TEST_F(InspectorTest, theRecoveryButtonsFollowTheInspectorsWidth)
{
    Continuation cue = cueOf(ContinuationPayload::note("gone"));
    t.store.deleted = {RecentlyDeletedCue{cue, t.clock.now()}};
    t.load({});
    show(cue.id);
    inspector->setRecoveryMode(true);
    settle();
    QAbstractButton* restore = button("Restore");
    QAbstractButton* purge = button("Delete permanently");
    ASSERT_TRUE(restore && purge);
    // QRect's right() and bottom() are the last pixel inside the rectangle, hence the extra 1. If
    // Restore covers 0 to 99 and the other button starts at 110, the gap is 110 - 99 - 1 = 10.
    const auto sideBySide = [&] {
        return restore->geometry().top() == purge->geometry().top() &&
               purge->geometry().left() - restore->geometry().right() - 1 == 10;
    };
    const auto stacked = [&] {
        return restore->geometry().left() == purge->geometry().left() &&
               purge->geometry().top() - restore->geometry().bottom() - 1 == 8;
    };
    // The turning point is worked out from the buttons' own size hints, so it holds for any font.
    // Going 30 to either side keeps clear of the exact width at which the layout changes, and the
    // third pass checks the way back.
    const int together = restore->sizeHint().width() + 10 + purge->sizeHint().width() + 40;
    for (const auto& [width, row] :
         {std::pair{together + 30, true}, std::pair{together - 30, false},
          std::pair{together + 30, true}}) {
        inspector->resize(width, 640);
        settle();
        // The pointers taken before the resizes must stay valid, as both layout checks read
        // geometry through them.
        EXPECT_EQ(button("Restore"), restore) << "resizing rebuilds nothing";
        EXPECT_TRUE(row ? sideBySide() : stacked()) << width;
    }
}

TEST_F(InspectorTest, recoveryOpensContentItselfOneAtATimeAndKeepsItsFailure)
{
    Continuation cue = cueOf(ContinuationPayload::file("a.pdf", "/home/me/a.pdf"));
    cue.additionalFileAttachments =
        QList<FileAttachment>{FileAttachment{QUuid::createUuid(), "b.png", "/home/me/b.png", {}}};
    t.store.deleted = {RecentlyDeletedCue{cue, t.clock.now()}};
    t.load({});
    show(cue.id);
    inspector->setRecoveryMode(true);
    settle();
    // The held gate leaves the first access open while the second is asked for. The first call
    // names the attachment by its own id, the second the cue's main file by the cue's id, and only
    // the first may reach the access service.
    access.gate.hold();
    access.failure = AccessFailure(FileBookmarkService::AccessError::missing);
    inspector->openAttachment(cue.additionalFileAttachments->first().id, true);
    inspector->openAttachment(cue.id, false);
    EXPECT_EQ(access.calls, QStringList({"reveal b.png"})) << "one access at a time";
    EXPECT_TRUE(inspector->recoveryAccessPending());
    access.gate.release();
    settle();
    EXPECT_FALSE(inspector->recoveryAccessPending());
    // The error is kept after the pending flag clears, so the message stays on the form for the
    // person to read.
    ASSERT_TRUE(inspector->recoveryAccessError().has_value());
    EXPECT_TRUE(
        labels().contains("This file is no longer available. It may have been moved or deleted."));
}

TEST_F(InspectorTest, aFileCueShowsItsFilesAndOpensThemThroughTheController)
{
    Continuation single = cueOf(ContinuationPayload::file("report.pdf", "/home/me/report.pdf"));
    Continuation several = cueOf(ContinuationPayload::file("a.pdf", "/home/me/a.pdf"));
    several.additionalFileAttachments =
        QList<FileAttachment>{FileAttachment{QUuid::createUuid(), "b.png", "/home/me/b.png", {}}};
    t.load({single, several});
    show(single.id);
    EXPECT_TRUE(labels().contains("report.pdf"));
    EXPECT_TRUE(labels().contains("/home/me/report.pdf"));
    ASSERT_NE(button("Locate original file…"), nullptr);
    // Busy is set from outside the inspector here, so the button has to follow the model's state
    // and not just its own clicks, and become usable again when the mark is taken off.
    model().cues().markBusy(single.id);
    settle();
    EXPECT_FALSE(button("Open File")->isEnabled()) << "blocked while the cue is busy";
    model().cues().unmarkBusy(single.id);
    settle();
    button("Open File")->click();
    settle();
    EXPECT_TRUE(button("Open File")->isEnabled());
    EXPECT_EQ(model().cues().operationError(), std::nullopt);

    inspector->setContinuationID(several.id);
    settle();
    // The count takes in the cue's main file and its one additional attachment.
    EXPECT_TRUE(labels().contains("2 attachments"));
}

// A long file name keeps at most two lines: the single file gives up its middle, an attachment
// row its end. In the list the header, each row and each divider stand 14 apart, and a row's
// buttons 8 under its name.
TEST_F(InspectorTest, fileNamesKeepTwoLinesAndTheListItsSpacing)
{
    const QString longName = QStringLiteral(
        "quarterly-report-2024-final-version-with-appendix-and-the-numbers-checked-twice-by-"
        "finance-before-the-board-meeting-on-thursday.pdf");
    Continuation single = cueOf(ContinuationPayload::file(longName, "/home/me/q.pdf"));
    Continuation several = cueOf(ContinuationPayload::file(longName, "/home/me/q.pdf"));
    several.additionalFileAttachments =
        QList<FileAttachment>{FileAttachment{QUuid::createUuid(), longName, "/home/me/q2.pdf", {}}};
    t.load({single, several});
    show(single.id);
    // The label's text holds its own line breaks after shortening, so splitting it gives the
    // number of lines drawn.
    const auto lines = [](const QLabel* label) { return label->text().split('\n'); };
    auto* name = inspector->findChild<LineLimitedLabel*>("fileName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(lines(name).size(), 2);
    // Giving up the middle keeps both the start of the name and its extension readable. The
    // attachment rows below are cut at the end instead and so finish with an ellipsis.
    EXPECT_TRUE(name->text().startsWith("quarterly")) << name->text().toStdString();
    EXPECT_TRUE(name->text().endsWith("thursday.pdf")) << "the middle is given up";

    inspector->setContinuationID(several.id);
    settle();
    const QList<QWidget*> rows = inspector->findChildren<QWidget*>("attachmentRow");
    ASSERT_EQ(rows.size(), 2);
    for (QWidget* row : rows) {
        auto* rowName = row->findChild<LineLimitedLabel*>();
        ASSERT_NE(rowName, nullptr);
        EXPECT_EQ(lines(rowName).size(), 2);
        EXPECT_TRUE(rowName->text().endsWith(QChar(0x2026))) << "the end is given up";
        QWidget* open = nullptr;
        // Open may show as text or as an icon that has only an accessible name, so either one is
        // accepted.
        for (auto* b : row->findChildren<QAbstractButton*>())
            if (b->text() == "Open" || b->accessibleName() == "Open")
                open = b;
        ASSERT_NE(open, nullptr);
        // The name and the buttons have different parents, so both edges are mapped into the row
        // before they are subtracted. A pixel of rounding is allowed.
        const int nameBottom = rowName->mapTo(row, QPoint(0, rowName->height())).y();
        const int buttonsTop = open->parentWidget()->mapTo(row, QPoint()).y();
        EXPECT_NEAR(buttonsTop - nameBottom, 8, 1) << "the buttons 8 under the name";
    }
    QWidget* section = rows.first()->parentWidget();
    // Only the section's direct children count, since y() is relative to the parent and is
    // compared with the y() of the rows. The first divider lies between the two rows: 14 below the
    // end of the first and 14 above the start of the second.
    const auto dividers = section->findChildren<PinwellDivider*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(dividers.size(), 2);
    EXPECT_EQ(dividers[0]->y() - (rows[0]->y() + rows[0]->height()), 14);
    EXPECT_EQ(rows[1]->y() - (dividers[0]->y() + dividers[0]->height()), 14);
}

TEST_F(InspectorTest, theDetailsNameThePlaceAndTheReminderState)
{
    Continuation cue = controller::reminderNote(t.clock.now().addSecs(3600));
    // The application name is shown trimmed, although it is stored with spaces around it.
    cue.context.applicationName = "  Text Editor ";
    // Notifications are switched on before the cue is loaded and shown, so that the reminder an
    // hour ahead is reported as set.
    t.preferences->setSystemNotifications(true);
    t.load({cue});
    show(cue.id);
    const QStringList shown = labels();
    EXPECT_TRUE(shown.contains("Text Editor"));
    EXPECT_TRUE(shown.contains("Waiting"));
    EXPECT_TRUE(shown.contains("Reminder is set")) << shown.join(" | ").toStdString();
}

TEST_F(InspectorTest, anEditOutlivesTheInspectorThatHeldIt)
{
    const Continuation first = cueOf(ContinuationPayload::note("First"));
    const Continuation second = cueOf(ContinuationPayload::note("Second"));
    t.load({first, second});
    // The drafts live outside the inspectors, and each inspector gets a pointer to the same store.
    // It is declared before them so that it is destroyed after them.
    KeptNoteDrafts kept;
    const auto makeInspector = [&](const QUuid& cueID) {
        DetailsServices services{.model = model().windowModel(),
                                 .language = language,
                                 .thumbnails = thumbnails,
                                 .applicationIcons = icons,
                                 .clipboard = clipboard,
                                 .clock = t.clock,
                                 .files = t.files,
                                 .recoveryAccess = access,
                                 .keptNoteDrafts = &kept};
        auto shown = std::make_unique<CueInspector>(services);
        shown->setContinuationID(cueID);
        shown->show();
        return shown;
    };
    auto editing = makeInspector(first.id);
    editing->beginNoteEditing();
    editing->findChild<QPlainTextEdit*>()->setPlainText("First, rewritten");
    // The dashboard makes a new inspector for every cue it shows.
    editing.reset();
    auto other = makeInspector(second.id);
    EXPECT_FALSE(other->isEditingNote());
    other.reset();
    auto back = makeInspector(first.id);
    settle();
    EXPECT_TRUE(back->isEditingNote());
    EXPECT_EQ(back->noteDraft(), "First, rewritten");
}

TEST_F(InspectorTest, escapeClosesTheInspectorButNotItsUnavailableRow)
{
    const Continuation cue = cueOf(ContinuationPayload::note("n"));
    t.load({cue});
    show(cue.id);
    // The key goes to a label, not to the inspector itself; a label leaves it unhandled and Qt
    // passes it up through the parents.
    QTest::keyClick(inspector->findChild<QLabel*>("noteText"), Qt::Key_Escape);
    EXPECT_EQ(closed, 1);
    inspector->setContinuationID(QUuid::createUuid());
    settle();
    QTest::keyClick(inspector->findChildren<QWidget*>().last(), Qt::Key_Escape);
    // The counter still stands at 1 from the first Escape, so the key closed nothing in the
    // unavailable form.
    EXPECT_EQ(closed, 1);
}

namespace {

// Where a label's text is drawn: the first and last columns with ink.
std::pair<int, int> inkColumns(QLabel* label)
{
    // On black, without the label's own background: its light text is what shows.
    QImage shown(label->size(), QImage::Format_RGB32);
    shown.fill(Qt::black);
    label->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
    int first = shown.width(), last = -1;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qGray(shown.pixel(x, y)) > 100) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

} // namespace

// In a right-to-left window the cue's English text and its place's name stand at the right, as
// every other line does, and at the left in a left-to-right window.
TEST_F(InspectorTest, latinValuesStandAtTheLeadingEdgeInEitherDirection)
{
    const Continuation cue = cueOf(ContinuationPayload::note("Send the report to Ana"));
    t.load({cue});
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        show(cue.id);
        inspector->setLayoutDirection(direction);
        settle();
        QList<QLabel*> shown;
        for (QLabel* label : all<QLabel>())
            if (label->isVisible() && (label->text() == QStringLiteral("Send the report to Ana") ||
                                       label->text() == QStringLiteral("Text Editor")))
                shown << label;
        ASSERT_GE(shown.size(), 2) << labels().join(u'|').toStdString();
        int placed = 0;
        for (QLabel* label : shown) {
            // first is the free space on the left and width - last the space on the right, so the
            // larger one tells which side the text stands on. In a label 200 wide, ink from 120 to
            // 198 gives 120 against 2 and stands at the right; ink from 2 to 80 gives 2 against
            // 120 and stands at the left.
            const auto [first, last] = inkColumns(label);
            ASSERT_LT(first, last) << label->text().toStdString();
            if (last - first > label->width() - 12)
                continue; // as wide as its text: no room to stand anywhere else
            ++placed;
            if (direction == Qt::RightToLeft)
                EXPECT_GT(first, label->width() - last) << label->text().toStdString();
            else
                EXPECT_LT(first, label->width() - last) << label->text().toStdString();
        }
        // Labels as wide as their text are skipped above. Without this count the test would pass
        // even if all were skipped and no position had been compared.
        EXPECT_GE(placed, 1) << "the cue's text has room to spare";
    }
}
