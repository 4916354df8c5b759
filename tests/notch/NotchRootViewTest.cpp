// The expanded pill's content: what each state of the controller shows, Escape, the card's
// stepping and what the view does when it comes on screen.
#include "Pinwell/notch/NotchRootView.h"
#include "ControllerFixture.h"
#include "Pinwell/composer/AttachmentComposerView.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/notch/ContextReminderView.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test::controller;
using Content = NotchRootView::Content;

namespace {

// Members are destroyed in reverse order, so the view goes first and the language store, its
// defaults and the controller outlive the widget built on them. Keep `view` last and `defaults`
// before `language`.
struct RootViewTest : ::testing::Test {
    void SetUp() override
    {
        t.load(cues);
        view = std::make_unique<NotchRootView>(language, *t.model);
        view->resize(600, 160);
    }

    // Sends the key to the root view itself, not to a child, then settles so that the test reads
    // the state after the key has been handled.
    void press(Qt::Key key)
    {
        QTest::keyClick(view.get(), key);
        t.settle();
    }

    Controller t;
    QList<Continuation> cues{noteAt(editor, 30), noteAt(editor, 20), noteAt(editor, 10)};
    std::unique_ptr<platform::UserDefaults> defaults = platform::UserDefaults::inMemory();
    LanguageStore language{*defaults};
    std::unique_ptr<NotchRootView> view;
};

TEST_F(RootViewTest, EachStateShowsItsContent)
{
    EXPECT_EQ(view->content(), Content::sleeping);
    t.model->openComposer(editor, false);
    t.settle();
    ASSERT_EQ(view->content(), Content::composer);
    EXPECT_EQ(view->composer()->selectedType(), AttachmentType::note);

    // The cue is woken while the composer is still open, with no dismiss between, so this covers
    // going straight from composer to card. The content is read without settling: the view has to
    // follow the model at once here.
    t.model->pillWaking().wake(cues.first(), 3);
    t.model->pillWaking().expandFromPeek();
    ASSERT_EQ(view->content(), Content::card);
    // The view is never shown in this test, so isVisible() would be false whatever the card does.
    // isVisibleTo() asks whether the card would show if its parent did.
    EXPECT_TRUE(view->card()->isVisibleTo(view.get()));

    t.model->dismiss();
    EXPECT_EQ(view->content(), Content::sleeping);

    t.model->openComposer(editor, false);
    t.model->drafts().setNoteDraft(QStringLiteral("milk"));
    t.model->saveNoteDraft();
    t.settle();
    ASSERT_EQ(t.model->state().kind(), NotchState::Kind::attached);
    EXPECT_EQ(view->content(), Content::empty) << "the collapsed pill confirms the save";
    // Empty content has no widget at all, unlike the sleeping state, which has one to carry its
    // accessible description.
    EXPECT_EQ(view->contentWidget(), nullptr);
}

// At rest the pill shows nothing, but a screen reader hears how it opens, in the chosen
// language.
TEST_F(RootViewTest, TheRestingViewTellsHowThePillOpens)
{
    ASSERT_EQ(view->content(), Content::sleeping);
    QWidget* sleeping = view->contentWidget();
    ASSERT_TRUE(sleeping);
    EXPECT_EQ(sleeping->accessibleDescription(), QString("Hover briefly to open Pinwell"));
    language.setSelection(AppLanguage::de);
    // `sleeping` was fetched before the language changed, so this passes only if that same widget
    // updates its description in place.
    EXPECT_EQ(sleeping->accessibleDescription(),
              language.lookup(QStringLiteral("Hover briefly to open Pinwell")));
    // Without this, a lookup that fell back to its English key would satisfy the comparison above
    // with no translation at all.
    EXPECT_NE(sleeping->accessibleDescription(), QString("Hover briefly to open Pinwell"));
}

// A composer state of its own builds a new composer (its focus and drop highlight start
// afresh); staying in one state keeps the composer on screen.
TEST_F(RootViewTest, EveryComposerStateBuildsItsOwnComposer)
{
    t.model->openComposer(editor, false);
    t.settle();
    // A QPointer turns null when its widget is deleted, so a destroyed composer cannot pass for a
    // kept one, even if a new one were allocated at the same address.
    QPointer<QWidget> first = view->composer();
    ASSERT_TRUE(first);
    t.model->drafts().setNoteDraft(QStringLiteral("milk"));
    EXPECT_EQ(view->composer(), first) << "typing keeps the composer";

    // The composer opens on the note type, so each of the three types here is a real change of
    // state.
    for (AttachmentType type :
         {AttachmentType::checklist, AttachmentType::link, AttachmentType::file}) {
        QPointer<QWidget> before = view->composer();
        t.model->selectComposerType(type);
        ASSERT_EQ(view->content(), Content::composer);
        EXPECT_NE(view->composer(), before) << int(type);
        EXPECT_EQ(view->composer()->selectedType(), type);
    }
}

TEST_F(RootViewTest, TheCardStepsThroughTheWokenCuesWithinTheList)
{
    // The place is observed before the list is read, because first() needs a list that is not
    // empty.
    t.observe(editor);
    t.model->pillWaking().wake(t.model->pillWaking().presentedCues().first(), 3);
    t.model->pillWaking().expandFromPeek();
    // This copy fixes the order the steps below are checked against. Indexes count from 0, so the
    // first of three cues is counterText(0, 3).
    const QList<Continuation> presented = t.model->pillWaking().presentedCues();
    ASSERT_EQ(presented.size(), 3);
    ASSERT_EQ(t.model->pillWaking().presentedCueIndex(), 0);
    ContextReminderView* card = view->card();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->shownCounter(), ContextReminderView::counterText(0, 3, language));

    QTest::keyClick(card, Qt::Key_Left);
    EXPECT_EQ(t.model->reminder()->id, presented[0].id) << "nothing before the first";
    QTest::keyClick(card, Qt::Key_Right);
    EXPECT_EQ(t.model->reminder()->id, presented[1].id);
    EXPECT_EQ(view->card(), card) << "stepping keeps the card";
    EXPECT_EQ(card->shownCounter(), ContextReminderView::counterText(1, 3, language));
    // From index 1, the first press reaches index 2 and the second has nowhere to go. The card
    // must stay on presented[2] and not wrap round to presented[0].
    QTest::keyClick(card, Qt::Key_Right);
    QTest::keyClick(card, Qt::Key_Right);
    EXPECT_EQ(t.model->reminder()->id, presented[2].id) << "nothing after the last";
}

TEST_F(RootViewTest, EscapeClosesTheShelfFirstThenThePill)
{
    t.model->openComposer(editor, false);
    t.settle();
    t.model->drafts().setShowsFileShelf(true);
    // The two presses peel off one layer each: the first clears only the shelf flag and leaves the
    // composer open, the second puts the pill to sleep.
    press(Qt::Key_Escape);
    EXPECT_FALSE(t.model->drafts().showsFileShelf());
    EXPECT_EQ(view->content(), Content::composer) << "only the shelf closed";
    press(Qt::Key_Escape);
    EXPECT_EQ(t.model->state().kind(), NotchState::Kind::sleeping);
    EXPECT_EQ(view->content(), Content::sleeping);
}

// Coming on screen at rest opens the composer for the current place; a woken cue stays.
TEST_F(RootViewTest, AppearingAtRestOpensTheComposerForTheCurrentPlace)
{
    t.observe(editor);
    // Dismissing makes sure the pill is at rest before the view is shown, while the place observed
    // above remains the one the composer should open for.
    t.model->dismiss();
    t.settle();
    view->show();
    t.settle();
    EXPECT_EQ(view->content(), Content::composer);
    EXPECT_EQ(t.model->captureContextForComposer().applicationId, editor.applicationId);

    // show() does nothing on a widget that is already visible, so the view is hidden first to make
    // the second show() a real appearance. The cue is woken in between, while the view is off
    // screen.
    view->hide();
    t.model->pillWaking().wake(cues.first(), 3);
    t.model->pillWaking().expandFromPeek();
    view->show();
    t.settle();
    EXPECT_EQ(view->content(), Content::card);
}

TEST_F(RootViewTest, ArabicMirrorsTheView)
{
    language.setSelection(AppLanguage::ar);
    EXPECT_EQ(view->layoutDirection(), Qt::RightToLeft);
    // Switching back shows that the direction follows every change and does not stay mirrored
    // after Arabic.
    language.setSelection(AppLanguage::en);
    EXPECT_EQ(view->layoutDirection(), Qt::LeftToRight);
}

} // namespace
