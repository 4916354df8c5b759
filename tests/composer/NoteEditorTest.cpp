// The note editor's decorations: the completion's grey rest and the place icon in front of a
// named place. Neither may change the note, its undo history or the controller's draft.
#include "Pinwell/composer/NoteEditor.h"
#include "ComposerViewFixture.h"
#include "Pinwell/composer/InlinePlaceIcon.h"
#include "Pinwell/composer/InlinePlaceIconOverlay.h"
#include "Pinwell/composer/NativeCompletionShimmer.h"
#include "Pinwell/composer/NoteCompletionModifier.h"
#include "Pinwell/composer/NoteForm.h"
#include "Pinwell/composer/PlaceNameSweep.h"
#include "Pinwell/language-engine/LocalCompletion.h"

#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTextBlock>

using namespace pinwell;
using namespace pinwell::test::composer;
using namespace std::chrono_literals;

namespace {

// Each test types into a live note editor, lets the queued events run, then compares what is drawn
// over the note with the note itself. Grey completion text, the gap, the sweep and the icon are
// read from the editor and the form's helpers; the text is read from the editor and from the
// controller's draft. Real key clicks pass through the editor, while some keys are handed straight
// to the completion to see whether it claims them. Place decorations need a reading or a refresh
// after typing, and animations move on with the test's clock, so the order of these steps matters.
class NoteEditorTest : public ComposerViewTest {
protected:
    void SetUp() override
    {
        ComposerViewTest::SetUp();
        // The place tests depend on this entry: "Firefox" in a note is the name that gets an icon.
        t.applications = {{"Firefox", "org.mozilla.firefox"}};
        view->activateWindow();
        // A widget has the keyboard focus only in an active window. A fatal failure here also
        // keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        editor().setFocus();
        settle();
    }
    NoteForm& form() { return *qobject_cast<NoteForm*>(view->form()); }
    NoteEditor& editor() { return *form().field(); }
    void settle()
    {
        // Handling one event may post another, so a single pass could return too early.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void type(const QString& text)
    {
        QTest::keyClicks(&editor(), text);
        settle();
    }
    // Leaves a note twice (a text is offered once it was used twice), then opens the composer
    // again with an empty note.
    void learn(const QString& note)
    {
        const QDateTime now = t.clock.now();
        // The inner call records a first use on top of no history, and the outer call records the
        // second on top of that result. Nothing is typed, so the editor stays empty.
        t.preferences->setLocalCompletionHistory(LocalCompletion::recordUse(
            note, LocalCompletion::recordUse(note, std::nullopt, now), now));
        settle();
    }
    void leave(const QString& note)
    {
        type(note);
        QTest::keyClick(&editor(), Qt::Key_Return);
        t.settle();
        t.advance(1s);
        vm.openComposer(editorPlace(), false);
        t.settle();
        editor().setFocus();
        settle();
    }
    // Asks the completion directly, past the editor: true means it took the key. A refused key
    // therefore changes neither text, caret nor focus, and several can be tried in a row.
    bool pressed(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        return form().completion()->handleKey(&event);
    }
    // Sends preedit text without a commit, so it is held in the block's layout and not in the
    // document's text.
    void compose(const QString& preedit)
    {
        QInputMethodEvent event(preedit, {});
        QCoreApplication::sendEvent(&editor(), &event);
        settle();
    }
    QList<QTextLayout::FormatRange> gap()
    {
        return editor().decoration(NoteEditor::Decoration::placeGap);
    }
};

TEST_F(NoteEditorTest, TheLearntRestShowsInGreyAndTabTakesIt)
{
    learn("Call the dentist");
    type("Call the d");
    // The learnt "Call the dentist" less the typed "Call the d" leaves "entist".
    EXPECT_EQ(editor().ghostSuffix(), QString("entist"));
    QTest::keyClick(&editor(), Qt::Key_Tab); // as typed: the focus must not move on
    settle();
    EXPECT_TRUE(editor().hasFocus());
    EXPECT_EQ(editor().text(), QString("Call the dentist"));
    // The accepted rest must be real text that reaches the draft, not just grey text drawn in
    // another colour.
    EXPECT_EQ(vm.drafts().noteDraft(), QString("Call the dentist"));
    EXPECT_EQ(editor().ghostSuffix(), QString());
    ASSERT_TRUE(form().completion()->shimmer());
    EXPECT_TRUE(form().completion()->shimmer()->isActive());

    // Typing during the shimmer ends it and takes its colours away at once.
    type("x");
    EXPECT_FALSE(form().completion()->shimmer()->isActive());
    EXPECT_TRUE(editor().decoration(NoteEditor::Decoration::completionShimmer).isEmpty());
}

TEST_F(NoteEditorTest, EscapeHidesTheRestAndTheSecondEscapeGoesOn)
{
    learn("Call the dentist");
    type("Call the d");
    ASSERT_EQ(editor().ghostSuffix(), QString("entist"));
    // The first Escape is used up by hiding the rest. With nothing left to hide, the second is
    // refused, so that others can act on it.
    EXPECT_TRUE(pressed(Qt::Key_Escape));
    settle();
    EXPECT_EQ(editor().ghostSuffix(), QString());
    EXPECT_FALSE(pressed(Qt::Key_Escape));
    type("e");
    // Hiding lasts only until the next edit: "Call the de" is offered its rest again.
    EXPECT_EQ(editor().ghostSuffix(), QString("ntist"));
}

TEST_F(NoteEditorTest, TheRestStaysAwayWhereItWouldSurprise)
{
    learn("Call the dentist");
    type("Call the d");
    ASSERT_EQ(editor().ghostSuffix(), QString("entist"));
    for (const Qt::KeyboardModifier chord :
         {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier})
        EXPECT_FALSE(pressed(Qt::Key_Tab, chord));

    QTest::keyClick(&editor(), Qt::Key_Left); // caret off the end
    settle();
    EXPECT_EQ(editor().ghostSuffix(), QString());
    EXPECT_FALSE(pressed(Qt::Key_Tab));
    QTest::keyClick(&editor(), Qt::Key_End);
    settle();
    // The rest returns by moving the caret alone, without an edit. It must be visible again here,
    // or its absence below would say nothing about the composition.
    ASSERT_EQ(editor().ghostSuffix(), QString("entist"));

    compose(QStringLiteral("か")); // an input method composing
    EXPECT_EQ(editor().ghostSuffix(), QString());
    EXPECT_FALSE(pressed(Qt::Key_Tab));
    EXPECT_EQ(editor().textCursor().block().layout()->preeditAreaText(), QString("か"));
}

TEST_F(NoteEditorTest, WithReducedMotionTheRestArrivesWithoutShimmer)
{
    reduceMotion = true;
    learn("Call the dentist");
    type("Call the d");
    EXPECT_TRUE(pressed(Qt::Key_Tab));
    EXPECT_EQ(editor().text(), QString("Call the dentist"));
    // No shimmer object is made at all, whereas with motion one exists and is active after Tab.
    EXPECT_FALSE(form().completion()->shimmer());
}

// The arguments are a character's index from zero, the number of characters and the time; of five
// characters, 0 is the first and 4 the last.
TEST(NativeCompletionShimmerTest, TheBandSweepsFromFirstToLast)
{
    // Early on the first character is brightest, late the last; all stay within 0.6...0.99.
    EXPECT_GT(NativeCompletionShimmer::level(0, 5, 0.1), NativeCompletionShimmer::level(4, 5, 0.1));
    EXPECT_LT(NativeCompletionShimmer::level(0, 5, 0.5), NativeCompletionShimmer::level(4, 5, 0.5));
    for (double t : {0.0, 0.2, 0.54})
        for (int i = 0; i < 5; ++i) {
            EXPECT_GE(NativeCompletionShimmer::level(i, 5, t), 0.6);
            EXPECT_LE(NativeCompletionShimmer::level(i, 5, t), 0.99);
        }
}

TEST_F(NoteEditorTest, TheIconOpensAGapWithoutTouchingTheNote)
{
    QSignalSpy textChanges(&editor(), &QPlainTextEdit::textChanged);
    // Qt reports formatting applied to the document here as well as text, so an unchanged count
    // shows that the gap was not written into it.
    QSignalSpy contents(editor().document(), &QTextDocument::contentsChange);
    QSignalSpy drafts(&vm.drafts(), &ComposerDrafts::noteDraftChanged);
    type("when I open Firefox, check tabs");
    // Typing raises these signals itself, so the counts are taken after it and before the refresh.
    const int typedChanges = int(textChanges.count());
    const int contentChanges = int(contents.count());
    const int draftChanges = int(drafts.count());
    const int undoSteps = editor().document()->availableUndoSteps();

    form().placeIcon()->refresh();
    settle();
    const QList<QTextLayout::FormatRange> formats = gap();
    ASSERT_EQ(formats.size(), 1);
    EXPECT_EQ(formats.first().start, QString("when I open").size()); // the space before the name
    EXPECT_EQ(formats.first().length, 1);
    EXPECT_NEAR(formats.first().format.fontLetterSpacing(),
                InlinePlaceIcon::gapAfterSpace + editor().font().letterSpacing(), 0.01);
    ASSERT_TRUE(form().placeIcon()->overlay());
    ASSERT_TRUE(form().placeIcon()->overlay()->iconRect());
    const auto name = editor().lineRect(int(QString("when I open ").size()), 7);
    ASSERT_TRUE(name);
    // The name's rectangle is relative to the viewport and the icon's to the editor, hence the
    // added viewport offset. The icon ends 4 pixels before the name.
    EXPECT_NEAR(form().placeIcon()->overlay()->iconRect()->right(),
                name->left() + editor().viewport()->x() - 4, 0.5);

    EXPECT_EQ(editor().text(), QString("when I open Firefox, check tabs"));
    EXPECT_EQ(textChanges.count(), typedChanges);
    EXPECT_EQ(contents.count(), contentChanges);
    EXPECT_EQ(drafts.count(), draftChanges);
    EXPECT_EQ(editor().document()->availableUndoSteps(), undoSteps);
}

TEST_F(NoteEditorTest, UndoTakesBackTypingOnly)
{
    const QString sentence = QStringLiteral("when I open Firefox, check tabs");
    type(sentence);
    form().placeIcon()->refresh();
    settle();
    ASSERT_FALSE(gap().isEmpty());
    QTest::keyClick(&editor(), Qt::Key_Z, Qt::ControlModifier);
    settle();
    // Were the decoration an undo step of its own, the first undo would remove only that and leave
    // the sentence whole. How much typing one step takes back is left open: what remains must be a
    // beginning of the sentence.
    EXPECT_NE(editor().text(), sentence);
    EXPECT_TRUE(sentence.startsWith(editor().text()));
    EXPECT_EQ(vm.drafts().noteDraft(), editor().text());
}

TEST_F(NoteEditorTest, TheGapDependsOnWhatStandsBeforeTheName)
{
    struct Case {
        const char* note;
        int gap;    // the added spacing after the character before the name
        int indent; // the first line moved in instead, when the name starts the note
    };
    const Case cases[] = {
        {"when I open Firefox, check tabs", InlinePlaceIcon::gapAfterSpace, 0},
        {"下次打开Firefox时提醒我检查评论", InlinePlaceIcon::gapAfterOther, 0},
        {"Firefoxを開いたら、レポートを送る", 0, InlinePlaceIcon::indent},
        {"Call Anna", 0, 0},
    };
    for (const Case& c : cases) {
        const QString note = QString::fromUtf8(c.note);
        editor().setPlainText(note);
        // Replacing the whole text puts the caret at the start; it is moved to the end, where
        // typing would have left it.
        editor().moveCursor(QTextCursor::End);
        settle();
        ASSERT_EQ(vm.drafts().noteDraft(), note);
        form().placeIcon()->refresh();
        settle();
        EXPECT_EQ(editor().leadingIndent(), c.indent) << c.note;
        // Zero covers two cases: a name at the very start, which has no character before it to
        // widen and is indented instead, and a note without a place.
        if (c.gap == 0) {
            EXPECT_TRUE(gap().isEmpty()) << c.note;
        } else if (gap().size() != 1) {
            // Records the failure without ending the test, so the remaining notes are still
            // checked, and keeps first() off an empty list.
            ADD_FAILURE() << "no gap for " << c.note;
        } else {
            EXPECT_NEAR(gap().first().format.fontLetterSpacing() - editor().font().letterSpacing(),
                        c.gap, 0.01)
                << c.note;
        }
        const bool decorated = c.gap != 0 || c.indent != 0;
        EXPECT_EQ(form().placeIcon()->overlay() != nullptr, decorated) << c.note;
        EXPECT_EQ(editor().text(), note) << c.note;
    }
}

TEST_F(NoteEditorTest, ACompositionTakesTheDecorationAwayAndLeavesThePreeditAlone)
{
    type("when I open Firefox, check tabs");
    form().placeIcon()->refresh();
    settle();
    ASSERT_FALSE(gap().isEmpty());
    ASSERT_TRUE(form().placeIcon()->celebrated());
    compose(QStringLiteral("か"));
    EXPECT_TRUE(gap().isEmpty());
    EXPECT_FALSE(form().placeIcon()->overlay());
    // The remembered place is dropped along with the drawing.
    EXPECT_FALSE(form().placeIcon()->celebrated());
    EXPECT_EQ(editor().textCursor().block().layout()->preeditAreaText(), QString("か"));
    EXPECT_EQ(editor().text(), vm.drafts().noteDraft());
}

TEST_F(NoteEditorTest, TheSweepPlaysOnceForAPlaceAndStopsWhenTheNameChanges)
{
    type("when I open Firefox, check tabs");
    form().placeIcon()->refresh();
    settle();
    ASSERT_TRUE(form().placeIcon()->isSweeping());
    EXPECT_FALSE(editor().decoration(NoteEditor::Decoration::placeSweep).isEmpty());
    // The clock has not moved since the refresh, so the icon is still on its way in.
    EXPECT_LT(form().placeIcon()->overlay()->appear(), 1);

    t.advance(700ms);
    EXPECT_FALSE(form().placeIcon()->isSweeping());
    EXPECT_TRUE(editor().decoration(NoteEditor::Decoration::placeSweep).isEmpty());
    EXPECT_EQ(form().placeIcon()->overlay()->appear(), 1);

    type(" now"); // typing elsewhere: same place, no new sweep
    form().placeIcon()->refresh();
    EXPECT_FALSE(form().placeIcon()->isSweeping());
}

// Typing after the name leaves the icon where it stands until the note is read again; an edit
// at or before the name takes it away at once, and the reading brings it back without a new
// sweep.
TEST_F(NoteEditorTest, AnEditBeforeTheNameTakesTheIconAwayUntilTheNextReading)
{
    type("when I open Firefox, check tabs");
    // Goes through the form's own reading of the note, the same path the pause takes further down.
    form().readNote();
    settle();
    ASSERT_TRUE(form().placeIcon()->overlay());
    // Lets the first sweep finish, so that one seen later could only be new.
    t.advance(700ms);
    type(" and mail");
    EXPECT_TRUE(form().placeIcon()->overlay());
    EXPECT_FALSE(gap().isEmpty());

    QTextCursor cursor = editor().textCursor();
    // Selects the first letter, so "W" replaces "w" and the name keeps its position.
    cursor.setPosition(0);
    cursor.setPosition(1, QTextCursor::KeepAnchor);
    editor().setTextCursor(cursor);
    type("W");
    // Checked before the clock moves: the edit itself removes the icon, not a later reading.
    EXPECT_FALSE(form().placeIcon()->overlay());
    EXPECT_TRUE(gap().isEmpty());
    t.advance(NoteForm::readingPause);
    ASSERT_TRUE(form().placeIcon()->overlay());
    // value(0) gives an empty range when there is no gap, so the check fails instead of reading
    // past the list.
    EXPECT_EQ(gap().value(0).start, QString("When I open").size());
    EXPECT_FALSE(form().placeIcon()->isSweeping());
    EXPECT_EQ(editor().text(), QString("When I open Firefox, check tabs and mail"));
}

TEST_F(NoteEditorTest, WithReducedMotionTheIconIsThereAtOnce)
{
    reduceMotion = true;
    type("when I open Firefox, check tabs");
    form().placeIcon()->refresh();
    settle();
    ASSERT_TRUE(form().placeIcon()->overlay());
    EXPECT_FALSE(form().placeIcon()->isSweeping());
    // No time has passed on the clock, yet the icon is already fully there.
    EXPECT_EQ(form().placeIcon()->overlay()->appear(), 1);
    EXPECT_TRUE(editor().decoration(NoteEditor::Decoration::placeSweep).isEmpty());
}

TEST(PlaceNameSweepTest, ColoursRunThroughTheGradientAndBack)
{
    // The base is opaque and grey, so any transparency or tint in the results comes from the
    // sweep.
    const QColor base = QColor::fromRgbF(0.95f, 0.95f, 0.95f);
    // Before the wave arrives the character is faded; after it has passed it is itself.
    EXPECT_LT(PlaceNameSweep::sweepColor(base, 1.0, 0.0).alphaF(), 1.0);
    EXPECT_EQ(PlaceNameSweep::sweepColor(base, 0.0, 1.0), base);
    // At u = 0 the colour is the gradient's first stop.
    const QColor start = PlaceNameSweep::sweepColor(base, 0.0, 0.075 + 1e-6);
    // The sample lies a hair past 0.075, so the colour may already have left the first stop by a
    // trace; the tolerance allows for that.
    EXPECT_NEAR(start.redF(), 0.44, 0.01);
    EXPECT_NEAR(start.blueF(), 1.0, 0.01);
}

} // namespace
