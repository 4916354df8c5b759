/*
 * Shows a DashboardView over a test controller, acts on it through clicks, keys, pointer events,
 * its state or the router, and checks what a person or a screen reader would then find. Input
 * changes the view's state, the router or the cue model, and the list, labels, buttons and
 * accessible nodes follow. Deletions and restores are checked after controller.settle(), and the
 * springs, rolling digits and hover fills move when controller.advance() moves the test clock.
 * Tests that open one window after another drop the old view first, while the router and the
 * controller live on between them.
 */
#include "Pinwell/dashboard/DashboardView.h"
#include "ControllerFixture.h"
#include "Pinwell/dashboard/DashboardRouter.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/LocalizedPhrasing.h"
#include "Pinwell/ui-kit/PinwellButton.h"
#include "Pinwell/ui-kit/PinwellNativeTextField.h"
#include "ShownDashboard.h"

#include "Eavesly/ReduceMotion.h"
#include "Pinwell/dashboard/CommandPaletteView.h"
#include "Pinwell/dashboard/CueActions.h"
#include "Pinwell/dashboard/CueCardDelegate.h"
#include "Pinwell/dashboard/CueGridView.h"
#include "Pinwell/dashboard/CueListModel.h"
#include "Pinwell/dashboard/CuePainting.h"
#include "Pinwell/dashboard/CueRowDelegate.h"
#include "Pinwell/dashboard/CueTableView.h"
#include "Pinwell/dashboard/DashboardHeader.h"
#include "Pinwell/dashboard/DashboardSidebar.h"
#include "Pinwell/dashboard/DashboardTexts.h"
#include "Pinwell/dashboard/DeletionFeedbackBar.h"
#include "Pinwell/dashboard/GridZoomControl.h"
#include "Pinwell/dashboard/HoverLabel.h"
#include "Pinwell/dashboard/PaletteLayer.h"
#include "Pinwell/dashboard/ReminderFilterClock.h"
#include "Pinwell/dashboard/RollingTextLabel.h"
#include "Pinwell/dashboard/SidebarRow.h"
#include "Pinwell/dashboard/SlidingColumn.h"
#include "Pinwell/dashboard/SpringMotion.h"
#include "Pinwell/details/FilePreviewWindow.h"
#include "Pinwell/ui-kit/AccessibilityHiding.h"
#include "Pinwell/ui-kit/PlainToolTip.h"
#include "Platform/fake/FakeDesktop.h"
#include "Platform/fake/FakeFileBookmarks.h"
#include "Platform/fake/FakeSystemEvents.h"
#include "tests/support/EnglishLanguage.h"
#include "tests/support/PlainToolTips.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace pinwell {
namespace {

using test::controller::Controller;

using DashboardViewFixture = test::ShownDashboard;

// Every tooltip of the window is set the kit's one way: shown as written, and read by a screen
// reader as the same plain words.
TEST_F(DashboardViewFixture, everyTooltipIsPlainWordsForTheEyeAndTheEar)
{
    open({test::noteCue("a cue", controller.clock.now().addSecs(-60))});
    EXPECT_EQ(test::toolTipsNotPlain(*view), QStringList());
}

TEST_F(DashboardViewFixture, theSearchButtonOpensTheFieldAndTypingNarrowsTheList)
{
    open({test::noteCue("pricing page", controller.clock.now().addSecs(-60)),
          test::noteCue("groceries", controller.clock.now().addSecs(-120))});
    // The button and the field answer to the same name, so the type asked for tells them apart:
    // named() without a type gives a button, named<QLineEdit>() the field.
    QAbstractButton* search = named(QStringLiteral("Search cues"));
    ASSERT_TRUE(search);
    search->click();
    EXPECT_TRUE(view->state().isSearchExpanded());
    auto* field = named<QLineEdit>(QStringLiteral("Search cues"));
    ASSERT_TRUE(field);
    QTest::keyClicks(field, QStringLiteral("pric"));
    EXPECT_EQ(view->state().retrieval().query, QStringLiteral("pric"));
    // "pric" is in "pricing page" and not in "groceries", so one of the two cues is left.
    EXPECT_EQ(view->list().visibleCount(), 1);
}

TEST_F(DashboardViewFixture, aRevealOpensTheCueBesideTheListAndInTheGridPreview)
{
    const Continuation first = test::noteCue("first", controller.clock.now().addSecs(-60));
    const Continuation second = test::noteCue("second", controller.clock.now().addSecs(-120));
    open({first, second});
    // The panel is closed first, so finding it open afterwards shows that the reveal opened it.
    view->state().setInspectorVisible(false);
    // The list passed in is the model's current one: reveal refuses a cue that its list does not
    // hold, and then nothing would open.
    ASSERT_TRUE(router.reveal(second.id, controller.model->cues().continuations()));
    EXPECT_EQ(view->state().inlineDetailsID(), second.id);
    EXPECT_EQ(view->state().gridDetailID(), second.id);
    EXPECT_TRUE(view->state().isInspectorVisible());

    view->state().setPresentation(DashboardPresentation::table);
    EXPECT_EQ(view->state().gridDetailID(), std::nullopt); // switching presentation closes it
    ASSERT_TRUE(router.reveal(first.id, controller.model->cues().continuations()));
    EXPECT_EQ(view->state().inlineDetailsID(), first.id);
    // In the table a reveal fills only the details beside the list. The grid's preview must stay
    // empty, or it would appear when the person goes back to the grid.
    EXPECT_EQ(view->state().gridDetailID(), std::nullopt);
}

TEST_F(DashboardViewFixture, deletingOutsideRecentlyDeletedIsImmediateWithUndo)
{
    const Continuation cue = test::noteCue("keep me", controller.clock.now().addSecs(-60));
    open({cue});
    // The preview is opened before the deletion so that there is something for the deletion to
    // close.
    view->openGridPreview(cue.id);
    view->requestCueDeletion(cue.id);
    controller.settle();
    EXPECT_TRUE(controller.model->cues().continuations().isEmpty());
    EXPECT_EQ(view->state().gridDetailID(), std::nullopt); // the preview of a gone cue closes
    auto* bar = view->findChild<DeletionFeedbackBar*>();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisibleTo(view.get()));
    EXPECT_TRUE(named(QStringLiteral("Undo deletion")));
    // The pointer over the bar holds the countdown; leaving lets it run again.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(bar, &enter);
    EXPECT_FALSE(controller.model->cues().deletionFeedbackCountdown().isRunning());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(bar, &leave);
    EXPECT_TRUE(controller.model->cues().deletionFeedbackCountdown().isRunning());
    // Narrow, the bar drops the cue's text and shortens its Undo.
    const QSize wide = bar->size();
    // At 160 wide only the visible title is shortened. The button is still found as "Undo
    // deletion", so a screen reader keeps the full words, and widening the bar brings the long
    // title back.
    bar->resize(160, wide.height());
    EXPECT_TRUE(named<PinwellButton>(QStringLiteral("Undo deletion")));
    EXPECT_EQ(named<PinwellButton>(QStringLiteral("Undo deletion"))->title(),
              QStringLiteral("Undo"));
    bar->resize(wide);
    EXPECT_EQ(named<PinwellButton>(QStringLiteral("Undo deletion"))->title(),
              QStringLiteral("Undo deletion"));
    named(QStringLiteral("Undo deletion"))->click();
    controller.settle();
    ASSERT_EQ(controller.model->cues().continuations().size(), 1);
    // The same ID shows that the deleted cue itself came back and not a copy with a new identity.
    EXPECT_EQ(controller.model->cues().continuations().first().id, cue.id);
}

// The countdown waits while the person attends to the bar, the pointer over it or the keyboard
// on one of its buttons, until the last of them leaves; the dismiss button says whether it
// waits. A cue still being restored cannot be undone twice, and a bar that goes away while
// attended lets the countdown run again.
TEST_F(DashboardViewFixture, theDeletionBarWaitsWhileAttendedAndSaysSo)
{
    const Continuation cue = test::noteCue("keep me", controller.clock.now().addSecs(-60));
    open({cue});
    view->requestCueDeletion(cue.id);
    controller.settle();
    auto* bar = view->findChild<DeletionFeedbackBar*>();
    ASSERT_TRUE(bar && bar->isVisibleTo(view.get()));
    auto* undo = named(QStringLiteral("Undo deletion"));
    auto* dismiss = named(QStringLiteral("Dismiss deletion message"));
    ASSERT_TRUE(undo && dismiss);
    // Both helpers ask again at each call, so one line can check the countdown before and after an
    // event, and the dismiss button's spoken description can be checked beside it.
    const auto running = [&] {
        return controller.model->cues().deletionFeedbackCountdown().isRunning();
    };
    const auto says = [&](const char* both) {
        return dismiss->accessibleDescription() == QString::fromUtf8(both);
    };
    EXPECT_TRUE(running());
    EXPECT_TRUE(says("Message closes automatically"));
    EXPECT_EQ(dismiss->toolTip(), plainToolTip(QStringLiteral(
                                      "The message hides automatically. Undo stays available.")));

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // Two holds are taken here, first the pointer's and then the keyboard's. The leave event
    // further down gives up only the pointer's, so a bar that kept one shared flag for both would
    // start the countdown too early.
    QCoreApplication::sendEvent(bar, &enter);
    // A widget gets the keyboard focus only in an active window. Without this the focus request
    // would be merely remembered, and the assertion on the focus widget would stop the test.
    view->activateWindow();
    undo->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), undo);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(bar, &leave);
    EXPECT_FALSE(running()) << "the keyboard still holds it";
    EXPECT_TRUE(says("Countdown paused"));
    EXPECT_EQ(dismiss->toolTip(), plainToolTip(QStringLiteral("Countdown paused")));
    // Taken while the focus is on the other button. The comparison below then shows that the
    // dismiss button draws something of its own when the keyboard reaches it.
    const QImage unfocused = dismiss->grab().toImage();
    // Between the two buttons the first loses the focus before the second has it. That short gap
    // must not count as leaving the bar.
    dismiss->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_FALSE(running()) << "focus moved within the bar";
    EXPECT_NE(dismiss->grab().toImage(), unfocused) << "the dismiss button shows its focus";
    // The view itself takes the focus, which is outside the bar. With the pointer already gone
    // this ends the last hold.
    view->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(running());
    EXPECT_TRUE(says("Message closes automatically"));

    // While the cue is marked busy its Undo is disabled, and clearing the mark enables it again.
    // The two calls must be paired, or the button would stay disabled.
    controller.model->cues().markBusy(cue.id);
    EXPECT_FALSE(undo->isEnabled());
    controller.model->cues().unmarkBusy(cue.id);
    EXPECT_TRUE(undo->isEnabled());

    QCoreApplication::sendEvent(bar, &enter);
    EXPECT_FALSE(running());
    // No leave event is sent before the bar is hidden, so the bar has to give up the pointer's
    // hold by itself. Otherwise the countdown would stand still with nothing on screen to release
    // it.
    bar->hide();
    EXPECT_TRUE(running()) << "a bar that went away holds nothing";
    bar->show();
    dismiss->click();
    controller.settle();
    // Dismissing is checked in two places: the model no longer offers the message, and the bar has
    // followed the model.
    EXPECT_FALSE(controller.model->cues().isDeletionFeedbackVisible());
    EXPECT_FALSE(bar->isVisibleTo(view.get()));
}

// The inspector in the grid's preview closes it from its own menu (Delete cue does): the menu
// is still running its click then, so it must outlive the close.
TEST_F(DashboardViewFixture, theGridPreviewClosedFromItsInspectorsMenuKeepsTheMenuUntilItReturns)
{
    const Continuation cue = test::noteCue("keep me", controller.clock.now().addSecs(-60));
    controller.load({cue});
    // A QPointer turns null when its menu is destroyed, so the test can ask whether the menu still
    // lives without touching freed memory.
    QPointer<QMenu> menu;
    bool menuLivedThroughClose = false;
    const CueInspectorFactory inspectorWithMenu = [&](const CueInspectorRequest& request,
                                                      QWidget* parent) -> QWidget* {
        auto* inspector = new QWidget(parent);
        // The factory is called for the information panel as well as for the grid's preview. Only
        // a request for content alone gets the menu, so the pointer above refers to the preview's
        // menu and is not overwritten by the panel's.
        if (!request.contentOnly) // the information panel's
            return inspector;
        menu = new QMenu(inspector);
        // The callback is copied because the request is only a reference and the click comes long
        // after the factory has returned. The lambda below keeps its own copy for the same reason.
        const std::function<void()> close = request.onClose;
        QObject::connect(menu->addAction(QStringLiteral("Delete cue")), &QAction::triggered,
                         inspector, [&, close] {
                             close();
                             // Read right after the close, while the menu's click is still being
                             // handled further up the call stack. The menu is a child of the
                             // inspector, so destroying the inspector at once inside close would
                             // make this false.
                             menuLivedThroughClose = !menu.isNull();
                         });
        return inspector;
    };
    // Built by hand so that the window takes this test's inspector factory. The cues were loaded
    // before, so the preview has its cue as soon as the window is up.
    view = std::make_unique<DashboardView>(
        DashboardView::Services{.model = controller.model->windowModel(),
                                .preferences = *controller.preferences,
                                .router = router,
                                .language = controller.language,
                                .clock = controller.clock,
                                .timeZone = [] { return QTimeZone::utc(); },
                                .makeInspector = inspectorWithMenu});
    view->resize(1200, 800);
    view->show();
    QCoreApplication::processEvents();
    view->openGridPreview(cue.id);
    QCoreApplication::processEvents();
    ASSERT_TRUE(menu);
    menu->popup(view->mapToGlobal(QPoint(400, 300)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // A real click on the entry's place is used rather than a trigger of the action, so the menu's
    // own mouse handling is running when the close happens.
    QTest::mouseClick(menu, Qt::LeftButton, {},
                      menu->actionGeometry(menu->actions().first()).center());
    EXPECT_TRUE(menuLivedThroughClose);
    EXPECT_EQ(view->state().gridDetailID(), std::nullopt);
    // Carries out the deletions put off until now, by asking for them outright, so the next check
    // does not depend on when an event loop would reach them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(menu) << "the closed inspector goes with its menu once the click is over";
}

TEST_F(DashboardViewFixture, theEmptyInformationPanelSpeaksTheLanguageChosenWhileItIsOpen)
{
    open({test::noteCue("a cue", controller.clock.now().addSecs(-60))});
    view->state().setInspectorVisible(true);
    QCoreApplication::processEvents();
    const QString english = QStringLiteral("Select a cue to see its information.");
    // Only visible labels count. A hidden label that still held the old sentence would otherwise
    // make the last check fail for no reason a person could see.
    const auto shownTexts = [&] {
        QStringList texts;
        for (QLabel* label : view->findChildren<QLabel*>())
            if (label->isVisibleTo(view.get()))
                texts << label->text();
        return texts;
    };
    ASSERT_TRUE(shownTexts().contains(english));
    controller.language.setSelection(AppLanguage::ar);
    QCoreApplication::processEvents();
    // The lookup must be made while Arabic is chosen, since it answers in the current language.
    // The shown texts are collected at the same time and both are judged after English is back.
    const QString arabic = controller.language.lookup(english);
    const QStringList shown = shownTexts();
    controller.language.setSelection(AppLanguage::en);
    // If the sentence had no Arabic form the two strings would be equal, and the next two
    // expectations would contradict each other. Stopping here names the real cause.
    ASSERT_NE(arabic, english);
    EXPECT_TRUE(shown.contains(arabic)) << shown.join(u'|').toStdString();
    EXPECT_FALSE(shown.contains(english));
}

TEST_F(DashboardViewFixture, theHeaderCountFollowsTheSearchAndTheLanguage)
{
    open({test::noteCue("pricing page", controller.clock.now().addSecs(-60)),
          test::noteCue("pricing call", controller.clock.now().addSecs(-120)),
          test::noteCue("groceries", controller.clock.now().addSecs(-180))});
    // Looks for the exact text on a visible label, so "3 cues" left on a hidden label does not
    // count as shown.
    const auto shows = [&](const QString& text) {
        for (QLabel* label : view->findChildren<QLabel*>())
            if (label->isVisibleTo(view.get()) && label->text() == text)
                return true;
        return false;
    };
    EXPECT_TRUE(shows(QStringLiteral("3 cues")));
    view->state().setQuery(QStringLiteral("pric"));
    QCoreApplication::processEvents();
    // "pric" is in two of the three texts, so the header goes from 3 to 2 together with the list.
    EXPECT_TRUE(shows(QStringLiteral("2 cues")));
    EXPECT_FALSE(shows(QStringLiteral("3 cues")));
    // The same count in another language.
    controller.language.setSelection(AppLanguage::ar);
    QCoreApplication::processEvents();
    // The expected words come from the same phrasing function for the count of 2, so the test
    // checks that the header follows the language and not how Arabic writes the number.
    const QString arabic = localizedCueCount(2, controller.language);
    const bool shownInArabic = shows(arabic);
    const bool englishLeft = shows(QStringLiteral("2 cues"));
    controller.language.setSelection(AppLanguage::en);
    QCoreApplication::processEvents();
    EXPECT_NE(arabic, QStringLiteral("2 cues"));
    EXPECT_TRUE(shownInArabic);
    EXPECT_FALSE(englishLeft);
    EXPECT_TRUE(shows(QStringLiteral("2 cues")));
}

using SearchedGrid = test::ShownGrid;

TEST_F(SearchedGrid, theWindowShowsTheCardsEachSearchTextLeaves)
{
    open({test::noteCue("pricing page", controller.clock.now().addSecs(-60)),
          test::noteCue("pricing call", controller.clock.now().addSecs(-120)),
          test::noteCue("groceries", controller.clock.now().addSecs(-180))});
    QCoreApplication::processEvents();
    // The cell is known in the viewport's coordinates but the screen picture is taken of the whole
    // window. The corner is therefore mapped to the window and the size kept. It is measured once,
    // with all three cards present, and stays the place to look at when fewer are left.
    const QRect second(grid->viewport()->mapTo(view.get(), QPoint()) +
                           grid->visualRect(grid->model()->index(1, 0)).topLeft(),
                       grid->visualRect(grid->model()->index(1, 0)).size());
    // Text drawn in the second card's place, as the window shows it (not painted anew).
    const auto textInSecondPlace = [&] {
        // Takes what is on the screen instead of asking the grid to render itself. A fresh render
        // would look right even if the window had not been repainted after the search.
        const QImage shown = view->screen()->grabWindow(view->winId()).toImage();
        // Counts pixels lighter than middle grey, which the light text of a card gives and the
        // dark ground does not. A count of 0 therefore means that no card text stands in that
        // place.
        int bright = 0;
        for (int y = second.top(); y <= second.bottom(); ++y)
            for (int x = second.left(); x <= second.right(); ++x)
                bright += qGray(shown.pixel(x, y)) > 128 ? 1 : 0;
        return bright;
    };
    const auto shownSoon = [&](bool text) {
        // The screen can lag behind the state, so this asks again for up to two seconds until the
        // text is there, or gone, as wanted.
        return QTest::qWaitFor([&] { return (textInSecondPlace() > 0) == text; }, 2000);
    };
    ASSERT_FALSE(second.isEmpty());
    ASSERT_TRUE(shownSoon(true));
    view->state().setQuery(QStringLiteral("pric"));
    QCoreApplication::processEvents();
    // Checked at once and without waiting: a card that matches before and after the search must
    // not vanish even for a moment.
    EXPECT_GT(textInSecondPlace(), 0) << "both pricing notes stay";
    view->state().setQuery(QStringLiteral("groc"));
    EXPECT_TRUE(shownSoon(false)) << "one card left, in the first place";
    view->state().setQuery(QStringLiteral("grocer"));
    QCoreApplication::processEvents();
    // "groc" and "grocer" leave the same single card. The second place was already empty and must
    // still be empty at once, so narrowing the search further may not bring the old card back for
    // a frame.
    EXPECT_EQ(textInSecondPlace(), 0);
    view->state().setQuery(QString());
    EXPECT_TRUE(shownSoon(true)) << "every card back";
}

// How a screen reader finds a button: its role, its selected and checked states and its
// description.
struct ReadButton {
    // NoRole is what remains when there was nothing to read, so a missing button can never equal
    // one of the expected readings below.
    QAccessible::Role role = QAccessible::NoRole;
    bool selectable = false;
    bool selected = false;
    bool checkable = false;
    bool checked = false;
    QString description;
    // Lets one EXPECT_EQ compare the role, the states and the description together.
    bool operator==(const ReadButton&) const = default;
};

// GoogleTest finds this function by the type of its argument and uses it for failed comparisons,
// which then name the states instead of dumping bytes.
void PrintTo(const ReadButton& b, std::ostream* out)
{
    *out << "role " << int(b.role) << (b.selectable ? " selectable" : "")
         << (b.selected ? " selected" : "") << (b.checkable ? " checkable" : "")
         << (b.checked ? " checked" : "") << " '" << b.description.toStdString() << "'";
}

ReadButton readButton(QAbstractButton* button)
{
    // A missing button and a button without an accessible interface both end in the default
    // reading. The comparison then fails with a readable message and the test does not crash on a
    // null pointer.
    QAccessibleInterface* read = button ? QAccessible::queryAccessibleInterface(button) : nullptr;
    if (!read)
        return {};
    const QAccessible::State state = read->state();
    // The states are single-bit integers, so each is turned into a bool before it goes into the
    // braces. The order must match the fields of ReadButton.
    return {read->role(),          bool(state.selectable), bool(state.selected),
            bool(state.checkable), bool(state.checked),    read->text(QAccessible::Description)};
}

// The reading expected of a button that stands for one choice among several: it is selectable and
// never checkable, and its description repeats the state in words.
ReadButton selectedButton(bool selected)
{
    return {QAccessible::Button,
            true,
            selected,
            false,
            false,
            selected ? QStringLiteral("Selected") : QStringLiteral("Not selected")};
}

// The reading expected of a type row, which is switched on and off by itself: it is checkable and
// never selectable, and its description tells what a press would do in the present state.
ReadButton typeButton(bool active)
{
    return {QAccessible::Button,
            false,
            false,
            true,
            active,
            active ? QStringLiteral("Type filter active. Clears the Type filter.")
                   : QStringLiteral("Type filter off. Filters the selected Library by this type.")};
}

TEST_F(DashboardViewFixture, thePresentationPickerTellsWhichViewIsChosen)
{
    open({test::noteCue("a cue", controller.clock.now().addSecs(-60))});
    const auto read = [&](const char* name) { return readButton(named(QString::fromUtf8(name))); };
    EXPECT_EQ(read("Grid view"), selectedButton(true));
    EXPECT_EQ(read("List view"), selectedButton(false));
    // The presentation is changed through the state and not by clicking, so the buttons have to
    // follow a change made elsewhere. Both are read each time, because the old choice must also
    // stop being selected.
    view->state().setPresentation(DashboardPresentation::table);
    QCoreApplication::processEvents();
    EXPECT_EQ(read("Grid view"), selectedButton(false));
    EXPECT_EQ(read("List view"), selectedButton(true));
    view->state().setPresentation(DashboardPresentation::grid);
    QCoreApplication::processEvents();
    EXPECT_EQ(read("Grid view"), selectedButton(true));
    EXPECT_EQ(read("List view"), selectedButton(false));
}

TEST_F(DashboardViewFixture, sidebarRowsReadTheirChoiceAsAStateAndTypeRowsSayWhatTheyDo)
{
    open({test::noteCue("a cue", controller.clock.now().addSecs(-60))});
    const auto read = [&](const char* name) { return readButton(named(QString::fromUtf8(name))); };
    // The count is part of the row's name. The one cue is a note, so the note row ends in 1 and
    // the link row in 0, and the names stay the same through the clicks below.
    EXPECT_EQ(read("All, 1"), selectedButton(true));
    EXPECT_EQ(read("Waiting, 1"), selectedButton(false));
    EXPECT_EQ(read("Note, 1"), typeButton(false));
    EXPECT_EQ(read("Link, 0"), typeButton(false));

    // The type is chosen before the library. Picking Waiting afterwards must move the selection
    // away from All and leave the type filter on, since the two kinds of row narrow the list
    // independently.
    QTest::mouseClick(named(QStringLiteral("Note, 1")), Qt::LeftButton);
    QTest::mouseClick(named(QStringLiteral("Waiting, 1")), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(read("All, 1"), selectedButton(false));
    EXPECT_EQ(read("Waiting, 1"), selectedButton(true));
    EXPECT_EQ(read("Note, 1"), typeButton(true));
    EXPECT_EQ(read("Link, 0"), typeButton(false));
    EXPECT_EQ(named(QStringLiteral("Note, 1"))->toolTip(),
              plainToolTip(QStringLiteral("Clears the Type filter.")));
}

TEST_F(DashboardViewFixture, repeatedUndoRestoresTheCueOnceAndLeavesNothingInRecentlyDeleted)
{
    const Continuation cue = test::noteCue("keep me", controller.clock.now().addSecs(-60));
    open({cue});
    view->requestCueDeletion(cue.id);
    controller.settle();
    // Makes sure there is exactly one deleted cue to restore; without it the later check for an
    // empty list would pass for the wrong reason.
    ASSERT_EQ(controller.model->cues().recentlyDeletedCues().size(), 1);
    QAbstractButton* undo = named(QStringLiteral("Undo deletion"));
    ASSERT_TRUE(undo);
    // Three quick presses, and Ctrl+Z's path as well, before the first restore has finished.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(undo, Qt::LeftButton);
    controller.model->cues().undoLastDeletion();
    controller.settle();
    // This time the restore is complete, so the call and the click after it have nothing left to
    // undo. Neither may add the cue a second time or fail on the missing entry.
    controller.model->cues().undoLastDeletion();
    QTest::mouseClick(undo, Qt::LeftButton);
    controller.settle();
    ASSERT_EQ(controller.model->cues().continuations().size(), 1);
    EXPECT_EQ(controller.model->cues().continuations().first().id, cue.id);
    EXPECT_TRUE(controller.model->cues().recentlyDeletedCues().isEmpty());
    // The model's list could be empty while the stored one still held the cue, which would bring
    // it back at the next load. Both are therefore checked.
    EXPECT_TRUE(controller.store.deleted.isEmpty());
    EXPECT_FALSE(controller.model->cues().canUndoCueDeletion());
}

TEST_F(DashboardViewFixture, aClickSeriesThatBeganOffTheGridDeletesNoCard)
{
    const Continuation cue = test::noteCue("keep me", controller.clock.now().addSecs(-60));
    open({cue});
    auto* grid = view->findChild<CueGridView*>();
    ASSERT_TRUE(grid);
    const QRect cell = grid->visualRect(grid->model()->index(0, 0));
    // The point comes from the delegate's own geometry for the card's cell, so the test keeps
    // hitting the delete button if the card's layout changes.
    const QPoint button = CueCardDelegate::deleteButtonRect(cell, false).center().toPoint();
    QTest::mouseMove(grid->viewport(), button);
    // What the pointer sends when the Undo button it was clicking vanished from under it: the
    // second press of a double click, then its release.
    QMouseEvent second(QEvent::MouseButtonDblClick, button, grid->viewport()->mapToGlobal(button),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Sent directly because QTest would send the whole series, with its first press on the grid as
    // well. Here the grid must see the second press alone.
    QCoreApplication::sendEvent(grid->viewport(), &second);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, button);
    controller.settle();
    // The spot is the delete button, yet the card stays, because the grid never saw the press that
    // began this series of clicks.
    EXPECT_EQ(controller.model->cues().continuations().size(), 1);

    // A click of its own on the same spot does delete: the spot is the card's delete button.
    QTest::mouseMove(grid->viewport(), button);
    QAbstractButton* remove = grid->deleteButton();
    ASSERT_TRUE(remove);
    // The control. With a complete click the cue does go, so the earlier survival came from the
    // broken series and not from a wrong spot.
    QTest::mouseClick(remove, Qt::LeftButton);
    controller.settle();
    EXPECT_TRUE(controller.model->cues().continuations().isEmpty());
}

TEST_F(DashboardViewFixture, deletingInRecentlyDeletedAsksFirstAndCancelKeepsTheCue)
{
    const Continuation gone = test::noteCue("gone", controller.clock.now().addSecs(-600));
    // Put into the store before the window opens, so the cue arrives through the normal load as
    // one deleted a minute ago, with no earlier deletion in this run.
    controller.store.deleted = {RecentlyDeletedCue{gone, controller.clock.now().addSecs(-60)}};
    open({});
    view->openRecentlyDeleted();
    controller.settle();
    ASSERT_EQ(view->list().visibleCount(), 1);
    view->requestCueDeletion(gone.id);
    // The request only notes which cue is waiting for an answer. Nothing is removed until the
    // person confirms.
    EXPECT_EQ(view->state().pendingPermanentDeletionID(), gone.id);
    // The box is looked for from the top-level window and by its object name, so the test does not
    // depend on the words it shows.
    auto* box =
        view->window()->findChild<QMessageBox*>(QStringLiteral("PermanentDeletionConfirmation"));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    // Rejecting is what Cancel and Escape come down to. It must clear the waiting ID as well as
    // close the box, or a later confirmation could still refer to this cue.
    box->reject();
    controller.settle();
    EXPECT_EQ(view->state().pendingPermanentDeletionID(), std::nullopt);
    EXPECT_EQ(controller.model->cues().recentlyDeletedCues().size(), 1);
}

TEST_F(DashboardViewFixture, ctrlKOpensThePaletteAndPauseIsStored)
{
    open({test::noteCue("a cue", controller.clock.now())});
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    // Keys go where the keyboard focus is, as a person's typing does.
    const auto focused = [&] {
        return QApplication::focusWidget() ? QApplication::focusWidget() : view.get();
    };
    // The shortcut needs exactly Ctrl+K. With Shift added it must do nothing, so a match on the
    // key alone would be too loose.
    QTest::keyClick(focused(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(view->palette().isPresented());
    QTest::keyClick(focused(), Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(view->palette().isPresented());
    // The palette fades in, and then paints as usual.
    auto* layer = view->findChild<PaletteLayer*>();
    ASSERT_TRUE(layer);
    EXPECT_TRUE(layer->graphicsEffect());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !layer->graphicsEffect(); }, 2000));
    // Screen readers find only the palette while it is open.
    const auto readable = [&](QWidget* widget) {
        // A node counts as readable if it exists, is not marked invisible and has children.
        // Something hidden from screen readers fails at least one of these, although it is still
        // drawn behind the palette.
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
        return node && !node->state().invisible && node->childCount() > 0;
    };
    // The sidebar's column hides the sidebar with it.
    auto* sidebar = view->findChild<SlidingColumn*>(QStringLiteral("SidebarColumn"));
    ASSERT_TRUE(sidebar);
    EXPECT_FALSE(readable(sidebar));
    EXPECT_TRUE(readable(view->findChild<CommandPaletteView*>()));
    // The query brings the pause entry to the top, where Return runs it. One key press thus closes
    // the palette, gives the sidebar back to screen readers and pauses.
    view->palette().setQuery(QStringLiteral("pause"));
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_FALSE(view->palette().isPresented());
    EXPECT_TRUE(readable(sidebar));
    EXPECT_TRUE(controller.preferences->isPaused());
    // Read from the stored defaults and not only from the preferences object, so the pause is
    // known to last beyond this window.
    EXPECT_EQ(controller.defaults->boolValue(QStringLiteral("preferences.paused")), true);
}

// The menu of a card or row opens the cue once, as "Details", which shows its details over the
// dashboard (a deleted cue offers "Preview", which chooses it), then offers its deletion; the
// menu is dark like the dashboard, not the toolkit's light default.
TEST_F(DashboardViewFixture, theCueMenusDetailsOpensTheDetailsSheet)
{
    const Continuation cue = test::noteCue("open my details", controller.clock.now());
    open({cue});
    std::optional<QUuid> chosen;
    std::optional<QUuid> detailed;
    // The three callbacks stand for choosing, deleting and showing details. The first and the last
    // note the ID they are given; the middle one does nothing, because this part never runs the
    // delete entry.
    const CueActions actions{[&](const QUuid& id) { chosen = id; }, [](const QUuid&) {},
                             [&](const QUuid& id) { detailed = id; }};
    for (const bool deleted : {false, true}) {
        QMenu* menu = cueActionsMenu(view.get(), controller.language, deleted, cue.id, actions);
        QStringList titles;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                titles << action->text();
        // Separators are left out above, so the two titles must be all that the menu offers. A
        // second entry that opened the cue in another way would fail here.
        const QStringList expected = deleted ? QStringList{"Preview", "Delete permanently"}
                                             : QStringList{"Details", "Delete Cue"};
        EXPECT_EQ(titles, expected);
        menu->actions().first()->trigger();
        // The first entry leads to a different callback in each round: details for a living cue,
        // choosing for a deleted one. The optional on the other side is not looked at.
        EXPECT_EQ(deleted ? chosen : detailed, cue.id) << deleted;
        // Lightness runs from 0 to 255. The ground must lie in the darkest quarter and the text
        // near white, which leaves room for small changes of shade but not for a light menu.
        EXPECT_LT(menu->palette().color(QPalette::Window).lightness(), 64);
        EXPECT_GT(menu->palette().color(QPalette::WindowText).lightness(), 200);
        delete menu;
    }

    // As a person reaches it: the card's and the row's own menus.
    const auto chooseDetails = [&](QAbstractItemView* list) {
        const QRect item = list->visualRect(list->model()->index(0, 0));
        // Sent to the viewport with both the local and the global position. The list uses the
        // first to find the item, and the second is where the menu belongs on the screen.
        QContextMenuEvent event(QContextMenuEvent::Mouse, item.center(),
                                list->viewport()->mapToGlobal(item.center()));
        QCoreApplication::sendEvent(list->viewport(), &event);
        // A menu from an earlier round may still be among the children, so only a visible one with
        // this entry is used. Returning false tells the caller that no such menu came up.
        for (QMenu* menu : list->findChildren<QMenu*>())
            for (QAction* action : menu->actions())
                if (action->text() == QStringLiteral("Details") && menu->isVisible()) {
                    action->trigger();
                    menu->close();
                    return true;
                }
        return false;
    };
    for (const DashboardPresentation presentation :
         {DashboardPresentation::grid, DashboardPresentation::table}) {
        view->state().setPresentation(presentation);
        QCoreApplication::processEvents();
        QAbstractItemView* list =
            presentation == DashboardPresentation::grid
                ? static_cast<QAbstractItemView*>(view->findChild<CueGridView*>())
                : static_cast<QAbstractItemView*>(view->findChild<CueTableView*>());
        ASSERT_TRUE(list);
        ASSERT_TRUE(chooseDetails(list));
        // The menu goes through the router and the dialog appears because of it. Rejecting the
        // dialog must clear the router again, or asking for the same cue in the next round would
        // be no change.
        EXPECT_EQ(router.presentedDetails(), DashboardRouter::DetailSelection{cue.id});
        EXPECT_EQ(view->state().gridDetailID(), std::nullopt) << "the grid preview stays closed";
        auto* dialog = view->window()->findChild<QDialog*>(QStringLiteral("CueDetailsDialog"));
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->isVisible());
        dialog->reject();
        EXPECT_EQ(router.presentedDetails(), std::nullopt);
        QCoreApplication::processEvents();
    }
}

TEST_F(DashboardViewFixture, outsideTextIsShownAsPlainText)
{
    // The text looks like markup on purpose. If Qt took it for rich text it would show a bold word
    // and try to load the image, instead of showing the characters as written.
    const Continuation cue =
        test::noteCue("<img src=/etc/passwd><b>bold</b>", controller.clock.now());
    open({cue});
    ASSERT_TRUE(router.reveal(cue.id, controller.model->cues().continuations()));
    view->state().setPresentation(DashboardPresentation::table);
    // The reveal and the selection put the cue into the information panel, so a label with its
    // text exists for the loop below to examine.
    view->selectTableRow(cue.id);
    bool shown = false;
    // More than one label may carry the text, so each match is checked and not just the first.
    for (QLabel* label : view->findChildren<QLabel*>())
        if (label->text() == cue.payload.summary(test::englishLanguage())) {
            shown = true;
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
    // Without this the test would pass when no label matched at all and the format was never
    // looked at.
    EXPECT_TRUE(shown);
}

// The information panel shows the chosen cue only while the list shows it: a search that hides
// the cue hides it there too, and clearing the search brings it back.
TEST_F(DashboardViewFixture, theInformationPanelFollowsTheSearch)
{
    const Continuation first = test::noteCue("pricing page", controller.clock.now().addSecs(-60));
    const Continuation second =
        test::noteCue("call the bank", controller.clock.now().addSecs(-120));
    open({first, second});
    view->state().setPresentation(DashboardPresentation::table);
    view->state().setInspectorVisible(true);
    view->selectTableRow(second.id);
    // The table paints its rows through a delegate and not with labels, so a label with this text
    // belongs to the panel. That keeps the row's own text from being mistaken for it.
    const auto panelShows = [&](const QString& text) {
        for (QLabel* label : view->findChildren<QLabel*>())
            if (label->text() == text)
                return true;
        return false;
    };
    ASSERT_TRUE(panelShows(QStringLiteral("call the bank")));

    view->state().setQuery(QStringLiteral("pricing"));
    EXPECT_EQ(view->list().visibleCount(), 1);
    // The cue is still in the model and only filtered out of the list. The panel must go by what
    // the list shows.
    EXPECT_FALSE(panelShows(QStringLiteral("call the bank")));

    view->state().setQuery(QString());
    // Nothing selects the cue again, so the selection itself must have outlived the search that
    // hid it.
    EXPECT_TRUE(panelShows(QStringLiteral("call the bank")));
}

TEST_F(DashboardViewFixture, aHiddenDashboardRunsNoTimer)
{
    open({test::noteCue("a", controller.clock.now())});
    // Establishes that the visible window does keep a timer. Otherwise the zero after hiding would
    // prove nothing.
    EXPECT_GT(controller.clock.activeTimerCount(), 0);
    view->hide();
    // Exactly zero is required. A single timer left running would keep waking the process while
    // there is no window to update.
    EXPECT_EQ(controller.clock.activeTimerCount(), 0);
}

TEST_F(DashboardViewFixture, reopeningKeepsTheLibrarySearchAndZoom)
{
    open({test::noteCue("a", controller.clock.now())});
    view->selectLibraryFilter(DashboardFilter::done());
    view->state().setQuery(QStringLiteral("kept"));
    view->state().setGridZoom(0.4);
    view->hide();
    view->show();
    // Hiding and showing keep the same view and the same state, so the three choices must come
    // back untouched. The cue itself plays no part, and the filter and the search may well hide
    // it.
    EXPECT_EQ(view->state().filter(), DashboardFilter::done());
    EXPECT_EQ(view->state().retrieval().query, QStringLiteral("kept"));
    EXPECT_DOUBLE_EQ(view->state().gridZoom(), 0.4);
}

TEST_F(DashboardViewFixture, aReminderDueYesterdayEveningBecomesOverdueAtMidnight)
{
    // 23:00:30 on 5 January: the minute ticks fall at half past each minute.
    controller.clock.advance(std::chrono::hours(14) + std::chrono::seconds(30));
    Continuation cue = test::noteCue("call back", controller.clock.now().addSecs(-3600));
    cue.noteReminderAt = controller.clock.now().addSecs(-2 * 3600); // 21:00
    open({cue});
    // The reminder's time has already passed, but it was due on the current day, so it counts
    // under today and not yet as overdue.
    EXPECT_EQ(view->list().counts().dueToday, 1);
    EXPECT_EQ(view->list().counts().overdue, 0);
    // Leads from 23:00:30 to 23:59:30, still the same day, after 59 of the minute ticks.
    controller.advance(std::chrono::minutes(59));
    EXPECT_EQ(view->list().counts().dueToday, 1);
    controller.advance(std::chrono::seconds(30)); // midnight, before the next minute tick
    // Thirty seconds more make exactly 00:00:00, while the next minute tick would fall at
    // 00:00:30. The counts must therefore change through something timed for midnight itself, and
    // the cue moves from one count to the other without being in both.
    EXPECT_EQ(view->list().counts().overdue, 1);
    EXPECT_EQ(view->list().counts().dueToday, 0);
}

TEST_F(DashboardViewFixture, sidebarChoicesEditOnlyWhatTheyName)
{
    const Continuation cue = test::noteCue("typed", controller.clock.now());
    open({cue});
    // Sets a place and a search text together, so each step below can show which of the two it
    // leaves alone.
    CueRetrieval narrowed;
    narrowed.place = QStringLiteral("App: Text Editor");
    narrowed.query = QStringLiteral("typ");
    view->state().setRetrieval(narrowed);
    view->openGridPreview(cue.id);

    // Choosing a reminder date goes back to the whole library and closes the open cue in the
    // preview and in the panel, but keeps the search text.
    view->selectReminderFilter(ReminderDateFilter::overdue);
    EXPECT_EQ(view->state().filter(), DashboardFilter::all());
    EXPECT_EQ(view->state().gridDetailID(), std::nullopt);
    EXPECT_EQ(view->state().inlineDetailsID(), std::nullopt);
    EXPECT_EQ(view->state().retrieval().query, QStringLiteral("typ"));

    // Choosing a library drops the reminder date, since the sidebar row just left no longer
    // applies. The place filter belongs to another control and stays.
    view->selectLibraryFilter(DashboardFilter::active());
    EXPECT_EQ(view->state().retrieval().reminderDateFilter, std::nullopt);
    EXPECT_EQ(view->state().retrieval().place, narrowed.place);

    // Recently Deleted starts with an empty search, so an old text cannot hide deleted cues that
    // the person came to find.
    view->openRecentlyDeleted();
    EXPECT_TRUE(view->state().showsRecentlyDeleted());
    EXPECT_TRUE(view->state().retrieval().query.isEmpty());
    view->toggleTypeFilter(AttachmentType::note);
    EXPECT_FALSE(view->state().showsRecentlyDeleted());
    EXPECT_EQ(view->state().retrieval().type, AttachmentType::note);
    // The type row leads out of Recently Deleted and back to the library used before it, so that
    // earlier choice has to be remembered while the deleted cues are shown.
    EXPECT_EQ(view->state().filter(), DashboardFilter::active()); // the library chosen before
    view->toggleTypeFilter(AttachmentType::note);
    // The second press on the same type takes the filter off, so the call works as a switch and
    // not as a setter.
    EXPECT_EQ(view->state().retrieval().type, std::nullopt);
}

TEST_F(DashboardViewFixture, theCloseButtonClearsTheTextFirstThenClosesTheField)
{
    open({test::noteCue("a", controller.clock.now())});
    named(QStringLiteral("Search cues"))->click();
    // A single blank narrows nothing a person would notice, yet it is text in the field. The
    // button must offer to clear it first and not close the search at once.
    view->state().setQuery(QStringLiteral(" "));
    QAbstractButton* clear = named(QStringLiteral("Clear search"));
    ASSERT_TRUE(clear);
    clear->click();
    EXPECT_TRUE(view->state().retrieval().query.isEmpty());
    EXPECT_TRUE(view->state().isSearchExpanded());
    // The same corner of the search is now found under another name, because with an empty field
    // the next press closes it. The name is what tells a screen reader which of the two will
    // happen.
    QAbstractButton* close = named(QStringLiteral("Close search"));
    ASSERT_TRUE(close);
    close->click();
    EXPECT_FALSE(view->state().isSearchExpanded());
    // Closing the field also has to lower the router's flag, or the router would still report a
    // focused search that is no longer on screen.
    EXPECT_FALSE(router.searchFocused());
}

TEST_F(DashboardViewFixture, escapeClosesThePreviewThenTheWindowAndCtrlPlusZooms)
{
    const Continuation cue = test::noteCue("a", controller.clock.now());
    open({cue});
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    // Asked again before each key, because closing the preview or the search moves the focus. A
    // widget remembered from before might no longer receive keys.
    const auto focused = [&] {
        return QApplication::focusWidget() ? QApplication::focusWidget() : view.get();
    };
    view->openGridPreview(cue.id);
    QTest::keyClick(focused(), Qt::Key_Escape);
    EXPECT_EQ(view->state().gridDetailID(), std::nullopt);
    EXPECT_TRUE(view->state().isInspectorVisible());
    // One Escape undoes one layer: the preview goes, while the panel and the window stay.
    EXPECT_TRUE(view->isVisible());

    QTest::keyClick(focused(), Qt::Key_Equal, Qt::ControlModifier);
    QTest::keyClick(focused(), Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    // Both ways of typing the plus sign count, Ctrl with the equals key and Ctrl+Shift with plus.
    // Each adds 0.05, so two steps from 0 give 0.1 and the minus below leads back to 0.05. The
    // tolerance only allows for rounding of the sums.
    EXPECT_NEAR(view->state().gridZoom(), 0.1, 1e-12);
    QTest::keyClick(focused(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_NEAR(view->state().gridZoom(), 0.05, 1e-12);
    view->state().setPresentation(DashboardPresentation::table);
    QTest::keyClick(focused(), Qt::Key_Minus, Qt::ControlModifier);
    // The table has no cards to size, so the zoom keys must leave the stored value alone there.
    // Otherwise the grid would have changed unseen when the person returns to it.
    EXPECT_NEAR(view->state().gridZoom(), 0.05, 1e-12);

    // Nothing else open: Escape closes the window, and the information panel stays for the next
    // time it opens.
    QTest::keyClick(focused(), Qt::Key_Escape);
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(view->state().isInspectorVisible());
}

// Ctrl+W closes the window from wherever the keyboard is in it, also with the palette open.
TEST_F(DashboardViewFixture, ctrlWClosesTheWindow)
{
    open({test::noteCue("a", controller.clock.now())});
    for (const bool palette : {false, true}) {
        // The first round closes the window, so it is shown and activated again before the second.
        // This also shows that a window closed by the shortcut can be used again.
        view->show();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : view.get();
        if (palette) {
            QTest::keyClick(focused, Qt::Key_K, Qt::ControlModifier);
            // Opening the palette moves the keyboard into it, so the widget that gets Ctrl+W must
            // be looked up once more. Keys sent to the old one would not test the open palette.
            focused = QApplication::focusWidget() ? QApplication::focusWidget() : view.get();
        }
        QTest::keyClick(focused, Qt::Key_W, Qt::ControlModifier);
        EXPECT_FALSE(view->isVisible()) << "palette " << palette;
    }
}

TEST_F(DashboardViewFixture, escapeInTheSearchFieldClearsThenLeavesTheSearchAndKeepsThePanel)
{
    open({test::noteCue("pricing", controller.clock.now()),
          test::noteCue("other", controller.clock.now())});
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    // The panel has to be open from the start, since the point of the later checks is that no
    // Escape in the search closes it.
    ASSERT_TRUE(view->state().isInspectorVisible());
    named(QStringLiteral("Search cues"))->click();
    auto* field = named<QLineEdit>(QStringLiteral("Search cues"));
    ASSERT_TRUE(field);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("pri"));
    ASSERT_EQ(view->list().visibleCount(), 1);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The first Escape only empties the field: both cues are back and the search stays open. The
    // second leaves the search, and just the third reaches the window.
    EXPECT_TRUE(view->state().retrieval().query.isEmpty());
    EXPECT_EQ(view->list().visibleCount(), 2);
    EXPECT_TRUE(view->state().isSearchExpanded());
    EXPECT_TRUE(view->state().isInspectorVisible());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(view->state().isSearchExpanded());
    // Leaving the search must also clear the router's flag.
    EXPECT_FALSE(router.searchFocused());
    EXPECT_TRUE(view->state().isInspectorVisible());

    // With the search left, Escape closes the window.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : view.get(),
                    Qt::Key_Escape);
    // Escape now finds neither search text nor an open search, so it falls through to the window.
    // The panel's setting survives the close.
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(view->state().isInspectorVisible());
}

TEST_F(DashboardViewFixture, theGridFillsEveryColumnItsWidthAllows)
{
    QList<Continuation> cues;
    for (int i = 0; i < 12; ++i)
        cues.append(
            test::noteCue(QStringLiteral("Cue %1").arg(i), controller.clock.now().addSecs(-i)));
    open(cues);
    auto* grid = view->findChild<CueGridView*>();
    ASSERT_TRUE(grid);
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        view->setLayoutDirection(direction);
        // The widths include odd ones, where a rounding error in the card width could push the
        // last card of a row onto the next line.
        for (const int width : {1000, 1001, 1100, 1200, 1337, 1600}) {
            view->resize(width, 800);
            QCoreApplication::processEvents();
            // The expected number comes from the grid's own geometry function, given the
            // viewport's width less 16 and the smallest card allowed at this zoom. The test thus
            // checks that the laid-out cards agree with the calculation.
            const int expected =
                CueGridView::geometry(grid->viewport()->width() - 16,
                                      grid_zoom::minimumCardWidth(view->state().gridZoom()))
                    .columns;
            // Cards in the same row share their top edge, so counting from the first card until
            // the top changes gives the real number of columns. The limit of 12 keeps the index
            // within the list.
            const int top = grid->visualRect(grid->model()->index(0, 0)).top();
            int firstRow = 0;
            while (firstRow < 12 &&
                   grid->visualRect(grid->model()->index(firstRow, 0)).top() == top)
                ++firstRow;
            EXPECT_EQ(firstRow, expected) << width << (direction == Qt::RightToLeft ? " rtl" : "");
            // With a single column the comparison would hold almost whatever the layout did, so
            // each width must give at least two.
            EXPECT_GT(expected, 1) << width;
        }
    }
}

// Scrolled to its end, the grid shows its last row whole: the cards and the place rows under
// them, also in a window too short for two rows and in Arabic.
TEST_F(DashboardViewFixture, theLastRowOfCardsIsReachableWithItsPlaceRow)
{
    QList<Continuation> cues;
    for (int i = 0; i < 7; ++i)
        cues.append(
            test::noteCue(QStringLiteral("Cue %1").arg(i), controller.clock.now().addSecs(-i)));
    open(cues);
    auto* grid = view->findChild<CueGridView*>();
    ASSERT_TRUE(grid);
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft})
        for (const int height : {520, 640, 800}) {
            view->setLayoutDirection(direction);
            view->resize(1000, height);
            QCoreApplication::processEvents();
            // The range of the scroll bar depends on the layout, so it is read after the resize
            // has been processed. The second round of events lets the scrolled grid settle before
            // it is measured.
            grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
            const QRect last = grid->visualRect(grid->model()->index(6, 0));
            // The bottom of a QRect is its last line of pixels and not the line after it. In a
            // viewport 500 high the last visible line is 499, so a cell ending there is still
            // whole.
            EXPECT_LE(last.bottom(), grid->viewport()->height() - 1)
                << height << (direction == Qt::RightToLeft ? " rtl" : "") << ": the place row of "
                << "the last card ends " << last.bottom() << " in a viewport "
                << grid->viewport()->height() << " high";
        }
}

TEST(DashboardFileCards, thePreviewButtonShowsOverTheFileCardUnderThePointerOnly)
{
    test::controller::Controller controller;
    Continuation file;
    file.payload = ContinuationPayload::file(QStringLiteral("Slides.pdf"),
                                             QStringLiteral("/home/u/Slides.pdf"), {});
    file.createdAt = controller.clock.now().addSecs(-60);
    // The file is a minute old and the note two minutes, so the file takes the first place and the
    // note the second. The cell lookups below rely on that order.
    controller.load({file, test::noteCue("a note", controller.clock.now().addSecs(-120))});
    platform::FakeFileBookmarks files;
    platform::FakeUrlOpener opener;
    FilePreviewWindow panel(opener, test::englishLanguage(), platform::Clock::system());
    DashboardRouter router;
    // The services are given by position, so each empty entry holds the place of one this test
    // does not need. The last two bring in the preview panel and the fake file bookmarks; removing
    // an entry would shift those behind it.
    DashboardView view({controller.model->windowModel(),
                        *controller.preferences,
                        router,
                        controller.language,
                        controller.clock,
                        [] { return QTimeZone::utc(); },
                        nullptr,
                        {},
                        {},
                        {},
                        nullptr,
                        nullptr,
                        &panel,
                        &files});
    view.resize(1200, 800);
    view.show();
    QCoreApplication::processEvents();
    auto* grid = view.findChild<CueGridView*>();
    ASSERT_TRUE(grid);
    // Finds the button by its words whether or not it is visible, and gives null if there is none.
    // Existence and visibility can therefore be checked apart.
    const auto previewButton = [&]() -> QPushButton* {
        for (QPushButton* button : view.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Preview"))
                return button;
        return nullptr;
    };
    ASSERT_TRUE(previewButton());
    // The button exists from the start but stays hidden until the pointer reaches a file card.
    EXPECT_FALSE(previewButton()->isVisibleTo(&view));
    const QRect fileCell = grid->visualRect(grid->model()->index(0, 0));
    const QRect noteCell = grid->visualRect(grid->model()->index(1, 0));
    QTest::mouseMove(grid->viewport(), fileCell.center());
    ASSERT_TRUE(previewButton()->isVisibleTo(&view));
    // The button and the cell are measured against different widgets. Going through global
    // coordinates brings the button's rectangle into the viewport's, where the two can be
    // compared.
    const QRect shown(grid->viewport()->mapFromGlobal(previewButton()->mapToGlobal(QPoint())),
                      previewButton()->size());
    EXPECT_TRUE(fileCell.contains(shown)) << shown.x() << "," << shown.y();
    QTest::mouseMove(grid->viewport(), noteCell.center());
    // A note has no file to preview, so moving onto it must hide the button and not carry it
    // along.
    EXPECT_FALSE(previewButton()->isVisibleTo(&view));
}

TEST_F(DashboardViewFixture, theZoomPercentageShowsForAMomentAfterEachChange)
{
    open({test::noteCue("a", controller.clock.now())});
    auto* zoom = view->findChild<GridZoomControl*>();
    ASSERT_TRUE(zoom);
    EXPECT_FALSE(zoom->showsDetail());
    view->state().setGridZoom(0.5);
    EXPECT_TRUE(zoom->showsDetail());
    // The second change comes 0.6 s after the first, while the percentage is still shown, so it
    // has to start the waiting time afresh.
    controller.advance(std::chrono::milliseconds(600));
    view->state().setGridZoom(0.55);
    // This is 1.6 s after the first change but only 1.0 s after the second. The percentage still
    // shows here and is gone 0.15 s later, so the waiting time counts from the latest change.
    controller.advance(std::chrono::milliseconds(1000));
    EXPECT_TRUE(zoom->showsDetail()); // 1.1 s after the last change, not the first
    controller.advance(std::chrono::milliseconds(150));
    EXPECT_FALSE(zoom->showsDetail());
    view->state().setGridZoom(0);
    // The percentage is not the stored zoom value: the lowest zoom, 0, already reads as 74%.
    EXPECT_EQ(zoom->percentageText(), QStringLiteral("74%"));
}

// The shown percentage keeps its padding on the trailing side, away from the control's edge,
// in both directions.
TEST_F(DashboardViewFixture, theZoomPercentageKeepsItsPaddingOnTheTrailingSide)
{
    open({test::noteCue("a", controller.clock.now())});
    auto* zoom = view->findChild<GridZoomControl*>();
    ASSERT_TRUE(zoom);
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(int(direction));
        view->setLayoutDirection(direction);
        // The two rounds use different zooms because only a change brings the percentage up. With
        // 0.5 both times the second round could find nothing shown.
        view->state().setGridZoom(direction == Qt::LeftToRight ? 0.5 : 0.6);
        ASSERT_TRUE(zoom->showsDetail());
        auto* percentage = zoom->findChild<RollingTextLabel*>();
        ASSERT_TRUE(percentage);
        // The layout does its work when posted events are delivered, so both calls are needed
        // before the label's geometry can be read.
        zoom->adjustSize();
        QApplication::sendPostedEvents();
        const QRect shown = percentage->geometry();
        // The right edge of a QRect is its last pixel, hence the extra 1. In a control 60 wide a
        // label ending at pixel 51 leaves 60 - 1 - 51 = 8. In the other direction the left edge is
        // that distance already.
        if (direction == Qt::LeftToRight)
            EXPECT_EQ(zoom->width() - 1 - shown.right(), 8);
        else
            EXPECT_EQ(shown.left(), 8);
    }
}

TEST_F(DashboardViewFixture, rowsOfTheTableDifferOnlyInTheirDatesWhenTheDatesDifferInLength)
{
    // Two cues alike but for their age: a short and a long date.
    Continuation recent =
        test::noteCue("Check the pricing page", controller.clock.now().addSecs(-10));
    // Copying the cue keeps the text and every other field alike. The ID must be new so that the
    // model has two separate cues, and the creation time is what makes the dates differ.
    Continuation older = recent;
    older.id = QUuid::createUuid();
    older.createdAt = controller.clock.now().addSecs(-50 * 60);
    // The same text style that dates are drawn in, so the measured width of the longer date is the
    // width it takes in the row.
    const QFontMetricsF metrics(
        windowTextFont(PinwellTextStyle::metadata, std::nullopt, controller.language));
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const int windowWidth : {900, 1400}) { // the compact form and the column form
            open({recent, older});
            view->setLayoutDirection(direction);
            view->state().setPresentation(DashboardPresentation::table);
            view->resize(windowWidth, 800);
            QCoreApplication::processEvents();
            auto* table = view->findChild<CueTableView*>();
            ASSERT_TRUE(table);
            const int width = table->viewport()->width();
            // Guards the test's own setup: the narrow window must give the compact rows and the
            // wide one the column rows. If the layout's sizes changed, one form could go untested
            // without anyone noticing.
            ASSERT_EQ(width >= 430, windowWidth > 900) << width;
            ASSERT_GE(width, 270); // the compact form shows the status glyph and the date
            const QImage shown = table->viewport()->grab().toImage();
            const QRect first = table->visualRect(table->model()->index(0, 0));
            const QRect second = table->visualRect(table->model()->index(1, 0));
            ASSERT_EQ(first.height(), second.height());
            // Every column of pixels that differs between the rows lies within the longer
            // date, which ends one gap before the actions column.
            const QString longer = cueDateText(older, std::nullopt, controller.clock.now(),
                                               QTimeZone::utc(), controller.language);
            // The end is counted from the trailing edge: 12 + 32 + 8 = 52. In a viewport 500 wide
            // the date ends at 448, and a longer date 80.4 wide starts at 448 - 81 - 1 = 366,
            // rounded outwards so that smoothed edges still lie inside.
            const int dateEnd = width - 12 - 32 - 8;
            const int dateStart = dateEnd - int(std::ceil(metrics.horizontalAdvance(longer))) - 1;
            // Starts as an empty range, with the left bound beyond the last pixel and the right
            // bound before the first. A right bound still at -1 afterwards means that the rows did
            // not differ at all.
            int leftmost = width;
            int rightmost = -1;
            for (int y = 0; y < first.height() - 2; ++y)
                for (int x = 0; x < width; ++x)
                    if (shown.pixel(x, first.top() + y) != shown.pixel(x, second.top() + y)) {
                        // Each differing pixel widens the range. Anything else that moved with the
                        // date's length, such as a title pushed aside, would stretch it beyond the
                        // date.
                        leftmost = std::min(leftmost, x);
                        rightmost = std::max(rightmost, x);
                    }
            const bool rtl = direction == Qt::RightToLeft;
            const std::string where = std::to_string(width) + (rtl ? " rtl" : "");
            ASSERT_GE(rightmost, 0) << where; // the dates do differ
            // Right to left the row is mirrored, so the bounds change places and are counted from
            // the other edge. With the numbers above the date then lies between 500 - 448 - 1 = 51
            // and 500 - 366 = 134.
            EXPECT_GE(leftmost, rtl ? width - dateEnd - 1 : dateStart) << where;
            EXPECT_LE(rightmost, rtl ? width - dateStart : dateEnd) << where;
            // The window goes before the next one opens, so each combination starts from a fresh
            // layout.
            view.reset();
        }
    }
}

// At the size the dashboard window opens with, its information panel beside the table, every
// row of Recently Deleted shows its "Deleted" date whole, in every language and with the longest
// month names the last thirty days can hold.
TEST_F(DashboardViewFixture, recentlyDeletedDatesShowWholeAtTheWindowsFirstSizeInEveryLanguage)
{
    const QDateTime now(QDate(2026, 10, 29), QTime(12, 0), QTimeZone::utc());
    // The clock is set before anything is loaded. Both deletions, 29 days and 1 day earlier, then
    // lie within the last thirty days and the rows are there to measure.
    controller.clock.setWallTime(now);
    for (const QDate day : {QDate(2026, 9, 30), QDate(2026, 10, 28)}) {
        const Continuation cue = test::noteCue("Compare the flights to Lisbon", now.addDays(-40));
        controller.store.deleted.append(
            RecentlyDeletedCue{cue, QDateTime(day, QTime(12, 0), QTimeZone::utc())});
    }
    open({});
    view->resize(980, 640); // the window's size when it first opens
    view->openRecentlyDeleted();
    view->state().setPresentation(DashboardPresentation::table);
    controller.settle();
    auto* table = view->findChild<CueTableView*>();
    ASSERT_TRUE(table);
    auto* rows = qobject_cast<CueRowDelegate*>(table->itemDelegate());
    ASSERT_TRUE(rows);
    QStringList cut;
    // The system entry is passed over because it only points to one of the other languages. The
    // layout direction is set along with each language, since the view is told its direction
    // separately.
    for (const AppLanguage language : allAppLanguages()) {
        if (language == AppLanguage::system)
            continue;
        controller.language.setSelection(language);
        const bool rtl = controller.language.isRightToLeft();
        view->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        QCoreApplication::processEvents();
        // With the panel open the table has the least room at this window size, so the test would
        // be too easy without it.
        ASSERT_TRUE(view->state().isInspectorVisible());
        ASSERT_EQ(table->model()->rowCount(), 2);
        const auto* model = static_cast<const CueListModel*>(table->model());
        for (int row = 0; row < model->rowCount(); ++row) {
            const Continuation& cue = model->cue(row);
            // Builds the same words the row shows, including the deletion time from the list, so
            // that the width needed is that of the real text and not of a sample.
            const QString date = cueDateText(cue, view->list().recoveryDeletedAt(cue.id), now,
                                             QTimeZone::utc(), controller.language);
            const qreal needed =
                cue_painting::lineWidth(controller.language, date, PinwellTextStyle::metadata);
            // No rectangle means that the row has left the date out for want of room. That counts
            // as cut, with a width of 0 in the report.
            const std::optional<QRectF> cell =
                rows->dateRect(table->visualRect(model->index(row, 0)), rtl, cue);
            if (!cell || cell->width() < needed)
                cut << QStringLiteral("%1: %2 needs %3, has %4")
                           .arg(rawValue(language), date)
                           .arg(needed)
                           .arg(cell ? cell->width() : 0);
        }
    }
    controller.language.setSelection(AppLanguage::en);
    // Cut dates are gathered over all languages and reported together, so one run shows every
    // language that needs attention and how much width it lacks.
    EXPECT_TRUE(cut.isEmpty()) << "table " << table->viewport()->width() << " wide:\n"
                               << cut.join(u'\n').toStdString();
}

TEST_F(DashboardViewFixture, theZoomPercentageRollsToItsNewNumberAndThenStandsStill)
{
    open({test::noteCue("a", controller.clock.now())});
    auto* percentage = view->findChild<RollingTextLabel*>();
    ASSERT_TRUE(percentage);
    // The fade is waited for in real time, while the digits roll on the test clock. If the fade
    // were still running the next change would come during it, and the roll could not be seen by
    // itself.
    view->state().setGridZoom(0.5);
    // Once the percentage has faded in, the next change rolls its digits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !percentage->graphicsEffect(); }, 2000));
    controller.advance(std::chrono::milliseconds(200));
    // The picture taken next must show digits at rest, so the text and the end of the roll are
    // confirmed first.
    EXPECT_EQ(percentage->text(), QStringLiteral("141%"));
    EXPECT_FALSE(percentage->isRolling());
    const QImage before = percentage->grab().toImage();
    view->state().setGridZoom(0.55);
    // Screen readers read the new number at once; the eye sees it roll in.
    EXPECT_EQ(percentage->text(), QStringLiteral("148%"));
    EXPECT_TRUE(percentage->isRolling());
    // After 64 ms the roll is well under way but not over, and the 200 ms that follow are enough
    // to finish it. The progress is held only between loose bounds, so small changes of the curve
    // do not break the test.
    controller.advance(std::chrono::milliseconds(64));
    EXPECT_GT(percentage->progress(), 0.3);
    EXPECT_LT(percentage->progress(), 1);
    const QImage midway = percentage->grab().toImage();
    controller.advance(std::chrono::milliseconds(200));
    EXPECT_FALSE(percentage->isRolling());
    const QImage end = percentage->grab().toImage();
    // The middle picture must differ from both ends. A label that jumped straight to the new
    // number would have it equal to the last one.
    EXPECT_TRUE(before != midway && midway != end && end != before);
    // Altogether 764 ms have passed since the change, less than the time the percentage stays up.
    // A change in the picture would therefore come from digits still moving and not from the label
    // going away.
    controller.advance(std::chrono::milliseconds(500));
    EXPECT_TRUE(percentage->grab().toImage() == end); // settled, it stands still
}

// What `widget` draws over the dashboard's black.
QImage drawnOnBlack(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    // Only the widget and its children are drawn, without the window's background, so the black
    // filled in above shows wherever they paint nothing.
    widget->render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// The desktop's reduce-motion setting, on for the life of one test.
class DesktopReducesMotion final : public eavesly::ReduceMotionSource {
public:
    // The source is registered by address, so the object must stay where it is and the destructor
    // must take it out again. It sets the source to null and does not bring back an earlier one,
    // so two of these should not overlap.
    DesktopReducesMotion() { eavesly::setReduceMotionSource(this); }
    ~DesktopReducesMotion() override { eavesly::setReduceMotionSource(nullptr); }
    bool shouldReduceMotion() const override { return true; }
};

// The three springs of the window, each read where a person sees it: the sidebar column's width
// (the content beside it follows), the grid's card size and the search box's width.
struct WindowMotion {
    const char* name;
    // The change that sets the spring off, made through the router or the view's state as the
    // window's own controls would make it.
    std::function<void(DashboardView&, DashboardRouter&)> start;
    std::function<double(DashboardView&)> shown;
    // The values at rest before and after the change, in whatever unit the reading uses: pixels
    // for a width, 0 to 1 for the zoom. A freshly opened window must already stand at the first of
    // them.
    double from;
    double to;
};

QWidget* searchBox(DashboardView& view)
{
    return view.findChild<QWidget*>(QStringLiteral("DashboardSearchBox"));
}

// Looks at each spring in the window and not just the one under test, so a change that sets off
// another spring is noticed too.
bool anySpringMoves(DashboardView& view)
{
    for (const SpringMotion* spring : view.findChildren<SpringMotion*>())
        if (spring->isMoving())
            return true;
    return false;
}

// Shared by the test with motion and the one without, so a new spring added here is covered both
// ways. Each entry finds its widget anew in the view it is given, since the tests use a new window
// for each.
const WindowMotion windowMotions[] = {
    {"sidebar out", [](DashboardView&, DashboardRouter& r) { r.setIsSidebarVisible(false); },
     [](DashboardView& v) {
         return double(v.findChild<SlidingColumn*>(QStringLiteral("SidebarColumn"))->width());
     },
     280, 0},
    {"grid zoom", [](DashboardView& v, DashboardRouter&) { v.state().setGridZoom(1); },
     [](DashboardView& v) { return v.findChild<CueGridView*>()->shownZoom(); }, 0, 1},
    {"search opens", [](DashboardView& v, DashboardRouter&) { v.state().setSearchExpanded(true); },
     [](DashboardView& v) { return double(searchBox(v)->width()); }, 32, 180},
    {"information panel out",
     [](DashboardView& v, DashboardRouter&) { v.state().setInspectorVisible(false); },
     [](DashboardView& v) {
         return double(v.findChild<SlidingColumn*>(QStringLiteral("InformationColumn"))->width());
     },
     270, 0},
};

TEST_F(DashboardViewFixture, theSidebarZoomAndSearchMoveWithTheirSpringsAndThenStop)
{
    for (const WindowMotion& motion : windowMotions) {
        // The router outlives the windows of this loop, and the first entry hides the sidebar
        // through it. Without putting it back, the next window would open with the sidebar already
        // out.
        router.setIsSidebarVisible(true);
        open({test::noteCue("a", controller.clock.now())});
        // Taken before the change as the measure for the end. An absolute number would depend on
        // what else the open window happens to time.
        const int timersAtRest = controller.clock.activeTimerCount();
        EXPECT_EQ(motion.shown(*view), motion.from) << motion.name;
        motion.start(*view, router);
        EXPECT_EQ(motion.shown(*view), motion.from) << motion.name; // it starts where it was
        controller.advance(std::chrono::milliseconds(96));
        const double midway = motion.shown(*view);
        // After 96 ms more than a tenth of the way must be done and more than a twentieth must be
        // left. For the sidebar, going from 280 to 0, that means a width below 252 and above 14:
        // it is moving, and it has not jumped.
        EXPECT_GT(std::abs(midway - motion.from), 0.1 * std::abs(motion.to - motion.from))
            << motion.name;
        EXPECT_GT(std::abs(motion.to - midway), 0.05 * std::abs(motion.to - motion.from))
            << motion.name;
        controller.advance(std::chrono::milliseconds(1200));
        // Exact equality: a spring that only came close to its goal would leave the layout off by
        // a pixel or keep running for ever.
        EXPECT_EQ(motion.shown(*view), motion.to) << motion.name;
        EXPECT_FALSE(anySpringMoves(*view)) << motion.name;
        // No frame timer is left behind (other timers may have stopped with the change).
        EXPECT_LE(controller.clock.activeTimerCount(), timersAtRest) << motion.name;
        view.reset();
    }
}

TEST_F(DashboardViewFixture, theSearchBoxShowsItsButtonAtItsLeadingEdgeOpenOrClosed)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        open({test::noteCue("a", controller.clock.now())});
        view->setLayoutDirection(direction);
        QCoreApplication::processEvents();
        QWidget* box = searchBox(*view);
        QAbstractButton* button = named(QStringLiteral("Search cues"));
        ASSERT_TRUE(box && button);
        for (const bool expanded : {false, true}) {
            view->state().setSearchExpanded(expanded);
            // Long enough for the box to finish opening or closing, so the button is measured at
            // rest.
            controller.advance(std::chrono::milliseconds(1200));
            QCoreApplication::processEvents();
            const QRect shown(button->mapTo(box, QPoint()), button->size());
            // When closed the box is barely wider than its button, so a button placed for the open
            // box would be cut off or fall outside.
            EXPECT_TRUE(box->rect().contains(shown)) << expanded;
            const int fromLeadingEdge =
                direction == Qt::RightToLeft ? box->width() - shown.right() - 1 : shown.left();
            // Measured from the side where reading starts. In a closed box 32 wide, read right to
            // left, a button whose last pixel is 25 gives 32 - 25 - 1 = 6, the same as a left edge
            // at 6 in the other direction.
            EXPECT_EQ(fromLeadingEdge, 6) << expanded;
        }
        view.reset();
    }
}

TEST_F(DashboardViewFixture, withReducedMotionTheSidebarZoomAndSearchMoveAtOnce)
{
    // Set before the first window opens and held until the test ends, so each window meets the
    // setting from its start.
    const DesktopReducesMotion reduced;
    for (const WindowMotion& motion : windowMotions) {
        router.setIsSidebarVisible(true);
        open({test::noteCue("a", controller.clock.now())});
        motion.start(*view, router);
        // The clock is not advanced between the change and this check, so the final value must be
        // there as soon as the change is made.
        EXPECT_EQ(motion.shown(*view), motion.to) << motion.name;
        EXPECT_FALSE(anySpringMoves(*view)) << motion.name;
        // A zoom change also sets the percentage, whose rolling digits are a motion of their own
        // and must be stilled as well.
        EXPECT_FALSE(view->findChild<RollingTextLabel*>()->isRolling()) << motion.name;
        view.reset();
    }
}

// The router's reduced-motion experiment stills the window's springs, but a zoom step of the
// grid still moves with its spring: only the desktop's setting makes it jump.
TEST(DashboardMotionExperiment, theGridZoomFollowsOnlyTheDesktopsSetting)
{
    test::controller::Controller controller;
    controller.load({test::noteCue("a", controller.clock.now())});
    // The second value turns the experiment on. The desktop's own setting is left alone, which is
    // what lets the two be told apart.
    DashboardRouter router(DashboardRouter::Experiments{PreviewSizing::fit, true});
    const std::unique_ptr<DashboardView> view = test::shownDashboard(controller, router);
    auto* grid = view->findChild<CueGridView*>();
    ASSERT_TRUE(grid);
    view->state().setGridZoom(1);
    EXPECT_EQ(grid->shownZoom(), 0); // it starts where it was
    controller.advance(std::chrono::milliseconds(96));
    EXPECT_GT(grid->shownZoom(), 0.1);
    EXPECT_LT(grid->shownZoom(), 0.95);
    controller.advance(std::chrono::milliseconds(1200));
    EXPECT_EQ(grid->shownZoom(), 1);
    // The sidebar, governed by the experiment, goes at once.
    router.setIsSidebarVisible(false);
    // Both changes are made in the same window, so the difference in motion comes from what
    // governs each of them. No time passes before the width is read.
    auto* sidebar = view->findChild<SlidingColumn*>(QStringLiteral("SidebarColumn"));
    ASSERT_TRUE(sidebar);
    EXPECT_EQ(sidebar->width(), 0);
}

// The information panel comes in from the window's trailing edge, fading in as it comes, while
// the content beside it gives it room; it leaves the same way.
// Assistive technology reads which palette row is selected, and follows the selection as the
// keys move it.
TEST_F(DashboardViewFixture, thePalettesSelectedRowIsReadAsSelected)
{
    open({test::noteCue("a", controller.clock.now())});
    view->togglePalette();
    QCoreApplication::processEvents();
    auto* palette = view->findChild<CommandPaletteView*>();
    ASSERT_TRUE(palette);
    auto* list = palette->findChild<QListView*>();
    ASSERT_TRUE(list);
    // Reads the rows through the accessibility tree, as assistive technology does, and not from
    // the list's selection. If the tree is missing the result is empty, and the comparisons fail
    // without a crash.
    const auto selectedRows = [&] {
        QList<int> rows;
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
        for (int i = 0; table && i < table->childCount(); ++i)
            if (QAccessibleInterface* row = table->child(i);
                row && row->role() == QAccessible::ListItem && row->state().selected)
                rows.append(i);
        return rows;
    };
    // Moving down needs a second row to move to, so too short a list stops the test here.
    ASSERT_GE(list->model()->rowCount(), 3);
    EXPECT_EQ(selectedRows(), QList<int>{0}) << "the first entry is selected at first";
    // Moves the selection in the palette's state only. The list view and its accessible rows have
    // to follow, and the selection must leave the old row as well as reach the new one.
    view->palette().move(1, view->paletteEntries());
    QCoreApplication::processEvents();
    EXPECT_EQ(selectedRows(), QList<int>{1});
    view->palette().move(-1, view->paletteEntries());
    QCoreApplication::processEvents();
    EXPECT_EQ(selectedRows(), QList<int>{0});
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
    ASSERT_TRUE(table && table->child(0));
    EXPECT_TRUE(table->child(0)->state().selectable);
    // The search glyph before the field is decoration.
    QList<QLabel*> glyphs;
    // Labels with a picture are taken for glyphs. Exactly one is expected, so a second picture
    // added to the palette would have to be considered here.
    for (QLabel* label : palette->findChildren<QLabel*>())
        if (!label->pixmap().isNull())
            glyphs.append(label);
    ASSERT_EQ(glyphs.size(), 1);
    EXPECT_TRUE(isHiddenFromAccessibility(glyphs.first()));
}

// The panel's frame, which holds its shadow, keeps to the panel as the list grows and shrinks
// with the search: a frame left at an earlier, longer list's size covers the cards below.
TEST_F(DashboardViewFixture, thePalettesShadowFollowsThePanelAsTheListChanges)
{
    open({test::noteCue("a", controller.clock.now())});
    view->togglePalette();
    QCoreApplication::processEvents();
    auto* panel = view->findChild<CommandPaletteView*>();
    auto* layer = view->findChild<PaletteLayer*>();
    ASSERT_TRUE(panel && layer);
    const auto frameRoom = [&] { return layer->panelFrame()->size() - panel->size(); };
    // The shadow needs its radius on both sides, so the frame is larger than the panel by twice
    // the radius in each direction, whatever the panel's own size.
    const QSize room(2 * int(PaletteLayer::shadowRadius), 2 * int(PaletteLayer::shadowRadius));
    ASSERT_GE(view->paletteEntries().size(), 3);
    EXPECT_EQ(frameRoom(), room);
    const int tall = panel->height();
    // The list shrinks to the entries for one word, then to none, and the empty query brings all
    // of them back. The frame thus has to follow in both directions.
    for (const char* query : {"pause", "no entry has these words", ""}) {
        view->palette().setQuery(QString::fromUtf8(query));
        QCoreApplication::processEvents();
        EXPECT_EQ(frameRoom(), room) << query;
        // The shadow falls slightly downwards, so less room is needed above the panel than below.
        // With a radius of 40 and an offset of 10 the panel would stand at 40, 30 in its frame,
        // with 50 left beneath it.
        EXPECT_EQ(panel->pos(),
                  QPoint(int(PaletteLayer::shadowRadius),
                         int(PaletteLayer::shadowRadius - PaletteLayer::shadowOffset)))
            << query;
    }
    // The same entries give the same height again, so no step left a minimum size behind.
    EXPECT_EQ(panel->height(), tall);
}

TEST_F(DashboardViewFixture, theInformationPanelSlidesFromTheTrailingEdgeAndFades)
{
    open({test::noteCue("a", controller.clock.now())});
    auto* column = view->findChild<SlidingColumn*>(QStringLiteral("InformationColumn"));
    auto* header = view->findChild<DashboardHeader*>();
    ASSERT_TRUE(column && header);
    QWidget* panel = column->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).value(0);
    ASSERT_TRUE(panel);
    // The header spans the content area, so its right edge in the window's coordinates tells where
    // the content ends.
    const auto contentRight = [&] {
        return header->mapTo(view.get(), QPoint(header->width(), 0)).x();
    };
    EXPECT_EQ(contentRight(), view->width() - 270);
    view->state().setInspectorVisible(false);
    controller.advance(std::chrono::milliseconds(96));
    QCoreApplication::processEvents();
    EXPECT_GT(column->width(), 0);
    EXPECT_LT(column->width(), 270);
    // Holds in the middle of the motion, not only at its ends: a gap or an overlap between content
    // and panel would show as a difference.
    EXPECT_EQ(contentRight(), view->width() - column->width()) << "the content follows it";
    // The panel does not move inside its column. The column gets narrower and cuts the panel off
    // at its far side.
    EXPECT_EQ(panel->x(), 0) << "the part nearest the content is what still shows";
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(panel->graphicsEffect());
    ASSERT_TRUE(fade) << "it fades as it goes";
    EXPECT_GT(fade->opacity(), 0);
    EXPECT_LT(fade->opacity(), 1);
    controller.advance(std::chrono::milliseconds(1200));
    QCoreApplication::processEvents();
    // A column of no width is also hidden, so that nothing in it can be reached once it is out.
    EXPECT_FALSE(column->isVisible());
    EXPECT_EQ(contentRight(), view->width());
    view->state().setInspectorVisible(true);
    controller.advance(std::chrono::milliseconds(1200));
    QCoreApplication::processEvents();
    EXPECT_EQ(column->width(), 270);
    // The opacity effect is taken off again at the end. Left in place, it would keep sending the
    // panel's painting through an extra picture.
    EXPECT_EQ(panel->graphicsEffect(), nullptr) << "in place, it draws as itself";
}

// A library row's hover fill comes and goes with an ease-out of 0.12 s, a type row's at once;
// the information toggle shows its words on a label 34 points under it while the pointer is
// over it, fading the same way.
TEST_F(DashboardViewFixture, hoverFillsAndTheInformationLabelFadeInAndOut)
{
    open({test::noteCue("a", controller.clock.now())});
    auto* all = named<SidebarRow>(QStringLiteral("All, 1"));
    auto* note = named<SidebarRow>(QStringLiteral("Note, 1"));
    ASSERT_TRUE(all && note);
    // Hover is produced with events sent straight to the widget, so the test does not depend on
    // where the real pointer is. Each enter needs its own leave, because no real movement will
    // send one.
    const auto enter = [](QWidget* widget) {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(widget, &event);
    };
    const auto leave = [](QWidget* widget) {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &event);
    };
    enter(all);
    enter(note);
    EXPECT_EQ(note->hoverProgress(), 1) << "a type row changes at once";
    // 32 of the 120 ms have passed, so the fill is partly there. The further 200 ms lead well past
    // the end.
    controller.advance(std::chrono::milliseconds(32));
    EXPECT_GT(all->hoverProgress(), 0);
    EXPECT_LT(all->hoverProgress(), 1);
    controller.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(all->hoverProgress(), 1);
    leave(all);
    controller.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(all->hoverProgress(), 0);

    QAbstractButton* toggle = named(QStringLiteral("Hide information"));
    ASSERT_TRUE(toggle);
    enter(toggle);
    // Looked up only after the pointer is over the button, and from the top-level window, because
    // the label lies over the dashboard and is no child of the button.
    auto* label = view->window()->findChild<HoverLabel*>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("Hide information"));
    EXPECT_TRUE(label->isVisible());
    EXPECT_TRUE(isHiddenFromAccessibility(label)) << "the button already says it";
    EXPECT_TRUE(toggle->toolTip().isEmpty()) << "no tooltip covers the label with the same words";
    // The middle of the toggle's lower edge, in the coordinates of the label's parent, so that it
    // can be compared directly with the label's geometry.
    const QPoint under =
        toggle->mapTo(label->parentWidget(), QPoint(toggle->width() / 2, toggle->height()));
    // The extra 1 turns the last pixel into the edge, so the label's lower edge lies 34 below the
    // toggle's. The centre may be off by one because an odd and an even width cannot share an
    // exact middle.
    EXPECT_EQ(label->geometry().bottom() + 1, under.y() + 34);
    EXPECT_NEAR(label->geometry().center().x(), under.x(), 1);
    controller.advance(std::chrono::milliseconds(32));
    EXPECT_GT(label->shown(), 0);
    EXPECT_LT(label->shown(), 1);
    controller.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(label->shown(), 1);
    // The pointer is still over the toggle when it is clicked, so the label in view must change
    // its words at once and not on the next hover.
    toggle->click();
    EXPECT_EQ(label->text(), QStringLiteral("Show information")) << "it follows the toggle";
    EXPECT_TRUE(toggle->toolTip().isEmpty());
    leave(toggle);
    controller.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(label->shown(), 0);
    // After the fade the label is truly hidden, not just fully transparent, so it cannot lie over
    // the widgets beneath it.
    EXPECT_FALSE(label->isVisible());

    // The sort glyph brightens from 68 % white to 88 % with the same ease-out; the grouped place
    // filter shows the pointer by nothing of its own.
    QAbstractButton* sort = named(QStringLiteral("Sort cues"));
    QAbstractButton* place = named(QStringLiteral("Filter by place"));
    ASSERT_TRUE(sort && place);
    // Takes the lightest pixel as the measure of the glyph's colour, since the thin strokes leave
    // many darker pixels around it.
    const auto brightest = [](QWidget* widget) {
        const QImage image = drawnOnBlack(widget);
        int level = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                level = std::max(level, qGray(image.pixel(x, y)));
        return level;
    };
    // The thin glyph's smoothed strokes stop short of their colour alike at rest and hovered:
    // what counts is the ratio of the two.
    const int rest = brightest(sort);
    // On black, 68 % white would be about 173 of 255. The bounds, 153 and 178.5, allow for strokes
    // that stay a little darker than that.
    EXPECT_GT(rest, 0.6 * 255);
    EXPECT_LT(rest, 0.7 * 255);
    enter(sort);
    controller.advance(std::chrono::milliseconds(32));
    const int midway = brightest(sort);
    controller.advance(std::chrono::milliseconds(200));
    const int hovered = brightest(sort);
    EXPECT_GT(midway, rest);
    EXPECT_LT(midway, hovered);
    // 0.88 / 0.68 is about 1.29, so a glyph at 170 when at rest should reach about 220 under the
    // pointer.
    EXPECT_NEAR(double(hovered) / rest, 0.88 / 0.68, 0.04);
    leave(sort);
    const QImage placeAtRest = drawnOnBlack(place);
    enter(place);
    controller.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(drawnOnBlack(place), placeAtRest);

    // With less motion each change is there at once.
    const DesktopReducesMotion reduced;
    enter(all);
    EXPECT_EQ(all->hoverProgress(), 1);
    enter(toggle);
    EXPECT_EQ(label->shown(), 1);
    enter(sort);
    // The full brightness is reached without any advance of the clock, and it is the same level
    // the fade ended at before.
    EXPECT_EQ(brightest(sort), hovered);
}

TEST_F(DashboardViewFixture, theContentSlidesWithTheSidebarAndTheColumnLeavesWhenOut)
{
    open({test::noteCue("a", controller.clock.now())});
    auto* column = view->findChild<SlidingColumn*>(QStringLiteral("SidebarColumn"));
    auto* header = view->findChild<DashboardHeader*>();
    ASSERT_TRUE(column && header);
    const auto contentLeft = [&] { return header->mapTo(view.get(), QPoint()).x(); };
    EXPECT_EQ(contentLeft(), 280);
    router.setIsSidebarVisible(false);
    controller.advance(std::chrono::milliseconds(96));
    QCoreApplication::processEvents();
    EXPECT_GT(contentLeft(), 0);
    EXPECT_LT(contentLeft(), 280);
    EXPECT_EQ(contentLeft(), column->width()); // the content follows the sidebar's edge
    controller.advance(std::chrono::milliseconds(1200));
    QCoreApplication::processEvents();
    EXPECT_EQ(contentLeft(), 0);
    EXPECT_FALSE(column->isVisible());

    // Hidden while it slides back in, the window puts it in place and runs no spring.
    router.setIsSidebarVisible(true);
    // Only 48 ms into its way back the column is still between its two places, so the hide that
    // follows really interrupts a motion.
    controller.advance(std::chrono::milliseconds(48));
    view->hide();
    // Hiding finishes the motion at once. The spring must not go on for a window nobody sees, nor
    // resume from half way when the window is shown again.
    EXPECT_EQ(column->progress(), 1);
    EXPECT_FALSE(column->isMoving());
    view->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(contentLeft(), 280);
}

// The deleted cue's text stands beside "Cue deleted", at the bar's leading edge, in either
// direction, also when it is Latin text in a right-to-left bar.
TEST_F(DashboardViewFixture, theDeletedCuesTextStandsBesideTheTitleInEitherDirection)
{
    const Continuation cue = test::noteCue("Call the bank", controller.clock.now());
    open({cue, test::noteCue("another", controller.clock.now().addSecs(-60))});
    // The bar drops the cue's text when it is narrow, so the window is made wide enough for the
    // full form, and the assertion below makes sure of it.
    view->resize(1400, 800);
    view->requestCueDeletion(cue.id);
    controller.settle();
    auto* bar = view->findChild<DeletionFeedbackBar*>();
    ASSERT_TRUE(bar && !bar->isCompact());
    QLabel* summary = nullptr;
    for (QLabel* label : bar->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("Call the bank"))
            summary = label;
    ASSERT_TRUE(summary && summary->isVisible());
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        view->setLayoutDirection(direction);
        QCoreApplication::processEvents();
        const QImage shown = summary->grab().toImage();
        // The ground colour is sampled at the middle of the top line, where no glyph reaches. The
        // loop then takes a pixel for text only if it differs by more than 40, which leaves out
        // faint smoothing.
        const int background = qGray(shown.pixel(shown.width() / 2, 0));
        // Becomes the horizontal extent of the drawn text. It begins as an empty range, so a right
        // bound still at -1 would mean that nothing was drawn.
        int from = shown.width();
        int to = -1;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (std::abs(qGray(shown.pixel(x, y)) - background) > 40) {
                    from = std::min(from, x);
                    to = std::max(to, x);
                }
        ASSERT_GE(to, 0) << "the text is drawn";
        // If the text nearly filled its label it would touch both edges, and either alignment
        // would pass. With a label more than three times as wide, the side it keeps to is plain.
        ASSERT_GT(shown.width(), 3 * (to - from)) << "the label is wider than its text";
        // The picture is in device pixels, so the allowed distance of 6 is multiplied by the
        // screen's ratio: on a screen with a ratio of 2 the text may begin up to 12 picture pixels
        // from the edge.
        const bool rtl = direction == Qt::RightToLeft;
        // The title is on the label's leading side: the text keeps to that side.
        if (rtl)
            EXPECT_GT(to, shown.width() - 6 * int(shown.devicePixelRatio())) << "right to left";
        else
            EXPECT_LT(from, 6 * int(shown.devicePixelRatio())) << "left to right";
    }
}

TEST_F(DashboardViewFixture, inArabicTheSidebarSlidesOutToTheRight)
{
    open({test::noteCue("a", controller.clock.now())});
    view->setLayoutDirection(Qt::RightToLeft);
    QCoreApplication::processEvents();
    auto* column = view->findChild<SlidingColumn*>(QStringLiteral("SidebarColumn"));
    auto* sidebar = view->findChild<DashboardSidebar*>();
    ASSERT_TRUE(column && sidebar);
    // In this direction the column is measured by its right edge, which must equal the window's
    // width. Its left edge is the one that moves.
    EXPECT_EQ(column->x() + column->width(), view->width());
    router.setIsSidebarVisible(false);
    controller.advance(std::chrono::milliseconds(96));
    QCoreApplication::processEvents();
    // The column keeps to the right edge; the sidebar's leading part is what still shows.
    EXPECT_EQ(column->x() + column->width(), view->width());
    // The sidebar stays at the column's left edge while the column narrows, so its far part is cut
    // off at the window's edge and it looks as if it slid out there.
    EXPECT_EQ(sidebar->x(), 0);
    EXPECT_LT(column->width(), 280);
}

TEST(ReminderFilterClock, followsTheSystemsClockZoneAndWakeNotices)
{
    platform::FakeClock clock;
    // Begins three days in the past, so the check after activation can only pass if starting the
    // clock wrote the current time into the state.
    DashboardState state(clock.now().addDays(-3));
    platform::FakeSystemEvents events;
    ReminderFilterClock reminders(
        state, clock, [] { return QTimeZone::utc(); }, &events);
    reminders.setActive(true);
    EXPECT_EQ(state.reminderFilterNow(), clock.now()); // set when it starts
    const QDateTime jumped(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
    clock.setWallTime(jumped);
    // The wall time is changed first and the notice follows. The state then holds the new time
    // without waiting for a timer.
    emit events.clockChanged();
    EXPECT_EQ(state.reminderFilterNow(), jumped);
    for (auto notice :
         {&platform::SystemEvents::timeZoneChanged, &platform::SystemEvents::didWake}) {
        // Another hour is added before each notice, so neither can pass on the value that the one
        // before it left behind.
        clock.setWallTime(state.reminderFilterNow().addSecs(3600));
        emit(events.*notice)();
        EXPECT_EQ(state.reminderFilterNow(), clock.now());
    }
    reminders.setActive(false);
    const QDateTime kept = state.reminderFilterNow();
    clock.setWallTime(kept.addDays(1));
    emit events.didWake();
    // The wall clock is a day ahead by now, so an unchanged value shows that the notice was
    // ignored and did not merely write the same time again.
    EXPECT_EQ(state.reminderFilterNow(), kept); // no clock while inactive
}

} // namespace
} // namespace pinwell
