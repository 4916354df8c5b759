// The file shelf: its layout rules, selection and keys, the tile menu, dragging files out and
// reading file facts off the main thread.
#include "ComposerTestModel.h"
#include "FileWorkers.h"
#include "Pinwell/composer/AttachmentComposerView.h"
#include "Pinwell/composer/ComposerViewportMetrics.h"
#include "Pinwell/composer/FileFacts.h"
#include "Pinwell/composer/FileShelfGrid.h"
#include "Pinwell/composer/FileShelfItems.h"
#include "Pinwell/composer/FileShelfView.h"
#include "Pinwell/details/CueFileThumbnailCache.h"
#include "Pinwell/details/FilePreviewWindow.h"
#include "Pinwell/details/FileReferenceRelink.h"
#include "Pinwell/languages/DirectedPair.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/services/FileBookmarkService.h"
#include "Pinwell/services/VerifiedPreviewLease.h"
#include "Pinwell/storage/FileShelfStore.h"
#include "Pinwell/ui-kit/PinwellIconButton.h"
#include "Platform/fake/FakeDesktop.h"
#include "Platform/linux/LinuxFileBookmarks.h"
#include "support/FixedReduceMotion.h"
#include "support/HungMount.h"
#include "support/TextRunRecorder.h"
#include "tests/support/notch-model/FakePanelRequests.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QEnterEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace pinwell::test::composer;

namespace {

// Lists a menu's texts in order without its separators. With enabledOnly, rows that are shown but
// greyed out are dropped too, so tests can tell "absent" from "disabled".
QStringList actionTexts(const QMenu& menu, bool enabledOnly = false)
{
    QStringList texts;
    for (QAction* action : menu.actions())
        if (!action->isSeparator() && (!enabledOnly || action->isEnabled()))
            texts.append(action->text());
    return texts;
}

// Holds a shelf store, its view's model and the file readers over one fake file system. Tests
// shelve files, build a view with makeView and settle the model before they look at the result.
class FileShelfTest : public ::testing::Test {
protected:
    // The store is attached before the composer opens, so the model already knows its shelf when a
    // view is made.
    void SetUp() override
    {
        vm.setPanelRequests(&panel);
        vm.drafts().attachFileShelfStore(&shelf);
        vm.openComposer(editorPlace(), false);
        t.settle();
    }

    // The workers read the fake file system: they are done before it goes.
    void TearDown() override
    {
        ASSERT_TRUE(eventually([&] { return facts.isIdle(); }));
    }

    // Creates count files in the fake file system, shelves them and returns the ids of the whole
    // shelf, not just of the new items. The number given to putFile grows with the shelf: two
    // files on an empty shelf get 100 and 101, and the next one gets 102 while both are still
    // there.
    QList<QUuid> shelve(int count, const QString& prefix = "/home/ada/file")
    {
        QList<QUrl> urls;
        for (int i = 0; i < count; ++i) {
            const QString path = prefix + QString::number(i) + ".txt";
            t.files.putFile(path, 100 + quint64(shelf.items().size()) + quint64(i));
            urls.append(QUrl::fromLocalFile(path));
        }
        EXPECT_TRUE(shelf.add(urls));
        QList<QUuid> ids;
        for (const FileAttachment& item : shelf.items())
            ids.append(item.id);
        return ids;
    }

    // Every read of the workers has come back and closed its file.
    bool readsSettled(const FileFacts& readers)
    {
        // The readers are passed in because an AttachmentComposerView has a FileFacts of its own
        // beside the fixture's.
        return eventually([&] { return readers.isIdle() && t.files.openAccessCount() == 0; });
    }

    // At this width the grid has four columns, which the tests on scrolling and arrow keys count
    // on.
    std::unique_ptr<FileShelfView> makeView()
    {
        auto view = std::make_unique<FileShelfView>(language, shelf, vm, facts);
        view->resize(456, 260);
        view->show();
        t.settle();
        return view;
    }

    // The point is in the coordinates of the grid's viewport, so mouse events have to be sent to
    // that viewport and not to the view.
    QPoint tileCentre(FileShelfView& view, const QUuid& id)
    {
        return view.grid()->tileRect(id).center();
    }

    // The order of these fields matters, as they are destroyed from the bottom up. The readers go
    // before the fake files and clock they use, the shelf before the folder it saves in, and the
    // model before the panel it points to.
    test::FakePanelRequests panel;
    ComposerTestModel t;
    NotchViewModel& vm = *t.model;
    QTemporaryDir folder;
    FileShelfStore shelf{folder.filePath("file-shelf.json"), bookmarksOn(t.files)};
    std::unique_ptr<platform::UserDefaults> languageDefaults = platform::UserDefaults::inMemory();
    LanguageStore language{*languageDefaults};
    FileFacts facts{t.files, t.clock};
};

TEST(FileShelfLayoutTest, ColumnsFitNinetySixPointTilesWithTwelvePointGaps)
{
    // n columns need 96n + 12(n - 1) points: 204 for two, 312 for three and 420 for four. One
    // point less than the need drops a column, 500 is short of the 528 for five, and a zero or
    // negative width still gives one column.
    const std::pair<double, int> cases[] = {{-10, 1}, {0, 1},   {203, 1}, {204, 2},
                                            {311, 2}, {312, 3}, {500, 4}};
    for (const auto& [width, columns] : cases)
        EXPECT_EQ(FileShelfGrid::columnsFor(width), columns) << width;
}

// Rows that fit the viewport leave nothing to scroll; beyond three rows the grid scrolls by
// whole rows down to the last tile.
TEST_F(FileShelfTest, TheGridScrollsOnlyPastTheRowsItShows)
{
    // Rows repeat every 108 points, a tile of 96 and a gap of 12. Thirteen items in four columns
    // make four rows, one more than is shown, so the range is 108. Twenty make five rows and a
    // range of 216.
    struct Case {
        int items;
        int scrollRange;
    };
    for (const Case c : {Case{3, 0}, Case{8, 0}, Case{12, 0}, Case{13, 108}, Case{20, 216}}) {
        // Clears what the round before shelved, so the item count of this case is exact.
        shelf.remove([&] {
            QSet<QUuid> all;
            for (const FileAttachment& item : shelf.items())
                all.insert(item.id);
            return all;
        }());
        shelve(c.items, QStringLiteral("/home/ada/rows%1-").arg(c.items));
        auto view = makeView();
        view->resize(456, 400);
        // The height comes from the rule the composer uses for its viewport. With 12 or more items
        // here it is 312, three tiles and two gaps, so the scroll range counts the rows beyond the
        // third.
        vm.drafts().setFileShelfViewportHeight(
            fileShelfViewportHeight(c.items, view->grid()->layoutWidth(), 1000));
        t.settle();
        ASSERT_EQ(view->grid()->columns(), 4) << c.items;
        // The list shows as many tiles in a row as the shelf counts for its arrow keys.
        const QList<FileAttachment> shown = shelf.items();
        // Takes the last tile that belongs in the first row: the third of three, or the fourth
        // when there are more. A y of 0 shows that it did not wrap to a second row.
        EXPECT_EQ(view->grid()->tileRect(shown.value(std::min(c.items, 4) - 1).id).y(), 0);
        EXPECT_EQ(view->grid()->verticalScrollBar()->maximum(), c.scrollRange) << c.items;
        const QList<FileAttachment> items = shelf.items();
        view->grid()->scrollToItem(items.last().id);
        const QRect last = view->grid()->tileRect(items.last().id);
        // After scrolling to the last item its tile has to end inside the grid, or the final row
        // would be cut off at the bottom.
        EXPECT_LE(last.bottom(), view->grid()->height()) << c.items;
    }
}

// The header's back, actions and close buttons are plain: under the pointer they look as at rest.
TEST_F(FileShelfTest, TheHeadersButtonsLookTheSameUnderThePointer)
{
    shelve(1);
    auto view = makeView();
    for (const char* name : {"shelfBack", "shelfActions", "shelfClose"}) {
        SCOPED_TRACE(name);
        auto* button = view->findChild<PinwellIconButton*>(QString::fromUtf8(name));
        ASSERT_NE(button, nullptr);
        // With motion allowed, a hover effect would be animated. The clock therefore moves 500 ms
        // before the second picture is taken, so that a fade could not be missed at its start.
        button->setReduceMotion([] { return false; });
        const QImage rest = button->grab().toImage();
        QTest::mouseMove(button, button->rect().center());
        // The enter event is sent directly, so the check does not depend on the platform turning
        // the pointer's move into one.
        QEnterEvent enter(button->rect().center(), button->rect().center(),
                          button->mapToGlobal(button->rect().center()));
        QCoreApplication::sendEvent(button, &enter);
        t.clock.advance(std::chrono::milliseconds(500));
        t.settle();
        EXPECT_EQ(button->grab().toImage(), rest);
        QEvent leave(QEvent::Leave);
        // Ends the hover before the next button is examined.
        QCoreApplication::sendEvent(button, &leave);
    }
}

TEST_F(FileShelfTest, ArrowKeysMoveFocusAndCollapseTheSelection)
{
    const QList<QUuid> ids = shelve(10);
    auto view = makeView();
    struct Case {
        int key;
        int from;
        int to;
        bool rightToLeft;
    };
    // Ten items in four columns fill rows 0–3, 4–7 and 8–9. Down from 1 adds a row and gives 5. Up
    // from 2 would be -2 and stops at 0, and Down from 8 would be 12 and stops at 9. Right to
    // left, Left goes to the next item and Right to the previous one.
    const Case cases[] = {
        {Qt::Key_Up, 2, 0, false},   {Qt::Key_Down, 8, 9, false},  {Qt::Key_Left, 4, 3, false},
        {Qt::Key_Left, 4, 5, true},  {Qt::Key_Right, 4, 5, false}, {Qt::Key_Right, 4, 3, true},
        {Qt::Key_Down, 1, 5, false}, {Qt::Key_Left, 0, 0, false},
    };
    for (const Case& c : cases) {
        view->setLayoutDirection(c.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        // Everything is selected first, so that a move which failed to collapse the selection
        // would show.
        view->selectAll();
        view->moveFocus(c.key, ids[c.from], 456);
        EXPECT_EQ(view->keyboardFocus(), ids[c.to]) << c.key << " from " << c.from;
        EXPECT_EQ(view->selection(), QSet<QUuid>{ids[c.to]});
    }
}

TEST_F(FileShelfTest, SelectionCountMenuAndPruning)
{
    const QList<QUuid> ids = shelve(3);
    language.setSelection(AppLanguage::ar);
    auto view = makeView();
    view->select(ids[0], false);
    view->select(ids[2], true);
    // Selected and total, two of three, in the digits of the chosen language.
    EXPECT_EQ(view->countLabel()->text(), QStringLiteral("٢ / ٣"));
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(view->grid());
    // The accessible children follow the shelf's order, so child 1 is the tile that was left out
    // of the selection.
    ASSERT_TRUE(grid && grid->childCount() == 3);
    EXPECT_TRUE(grid->child(0)->state().selected) << "assistive technology hears the selection";
    EXPECT_FALSE(grid->child(1)->state().selected);
    EXPECT_EQ(view->keyboardFocus(), ids[2]);

    // A Ctrl-click on a selected tile drops it from the selection but still takes the focus.
    view->select(ids[0], true);
    // Selection and focus are kept apart: the tile with the focus need not be selected.
    EXPECT_EQ(view->selection(), QSet<QUuid>{ids[2]});
    EXPECT_EQ(view->keyboardFocus(), ids[0]);

    // Removing by any path leaves no removed id selected.
    view->selectAll();
    view->removeItem(ids[1]);
    EXPECT_EQ(view->selection(), (QSet<QUuid>{ids[0], ids[2]}));
    // This removal goes straight to the store, past the view, so the view has to prune its
    // selection when the store changes.
    shelf.remove({ids[0]});
    EXPECT_EQ(view->selection(), QSet<QUuid>{ids[2]});
    view->clearShelf();
    EXPECT_TRUE(view->selection().isEmpty());
    EXPECT_TRUE(shelf.items().isEmpty());
}

TEST_F(FileShelfTest, AnEmptyShelfShowsItsTextAndDisablesEveryAction)
{
    auto view = makeView();
    EXPECT_TRUE(view->emptyLabel()->isVisible());
    // Without items the grid lets the mouse through to what lies behind it.
    EXPECT_TRUE(view->grid()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(view->selectAllButton()->isVisible());
    EXPECT_EQ(view->countLabel()->text(), "0");
    EXPECT_EQ(view->footerLabel()->text(), "Drop files here. Originals stay where they are.");
    // The rows may still be listed when the shelf is empty; they are just not enabled.
    EXPECT_TRUE(actionTexts(*view->actionsMenu(), true).isEmpty());

    shelve(1);
    t.settle();
    EXPECT_FALSE(view->emptyLabel()->isVisible());
    EXPECT_TRUE(view->selectAllButton()->isVisible());
    // Nothing is selected yet, so the actions that need a selection stay disabled and these two
    // remain.
    EXPECT_EQ(actionTexts(*view->actionsMenu(), true), (QStringList{"Select all", "Clear"}));
}

TEST_F(FileShelfTest, TheActionsMenuHangsFromTheButtonsLeadingEdgeAndItsRowsAct)
{
    // Runs once per direction. Each round begins with an empty shelf because the one before ended
    // by clearing it through the menu.
    for (const auto& [selection, direction] : {std::pair{AppLanguage::en, Qt::LeftToRight},
                                               std::pair{AppLanguage::ar, Qt::RightToLeft}}) {
        SCOPED_TRACE(selection == AppLanguage::ar ? "ar" : "en");
        language.setSelection(selection);
        shelve(2);
        auto view = makeView();
        ASSERT_EQ(view->layoutDirection(), direction);
        const QRect screen = view->screen()->availableGeometry();
        // In the middle of the screen the menu has room on both sides. Near an edge Qt would shift
        // the popup to keep it visible, and the edges compared below would no longer match.
        view->move(screen.center() - QPoint(view->width() / 2, view->height() / 2));
        t.settle();
        auto* more = view->findChild<PinwellIconButton*>(QStringLiteral("shelfActions"));
        ASSERT_NE(more, nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(more);
        ASSERT_NE(accessible, nullptr);
        // The role tells assistive technology that the button opens a menu.
        EXPECT_EQ(accessible->role(), QAccessible::ButtonMenu);

        QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
        QMenu* menu = view->actionsMenu();
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
        const QRect button(more->mapToGlobal(QPoint()), more->size());
        // The leading edge is the right one in Arabic, so there the menu's right side lines up and
        // it extends to the left.
        if (direction == Qt::RightToLeft)
            EXPECT_EQ(menu->geometry().right(), button.right());
        else
            EXPECT_EQ(menu->geometry().left(), button.left());
        // QRect::bottom() is the last row of pixels inside the button. Adding 1 gives the first
        // row below it, and 2 more is the gap.
        EXPECT_EQ(menu->geometry().top(), button.bottom() + 1 + 2);

        QAction* clear = menu->actions().constLast();
        ASSERT_TRUE(clear->isEnabled());
        // The click goes through the menu's own mouse handling, unlike trigger(), so it also shows
        // that the row can be hit and that the menu closes.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(clear).center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return shelf.items().isEmpty(); }))
            << "choosing the menu's last row clears the shelf";
        EXPECT_FALSE(menu->isVisible());
    }
}

TEST_F(FileShelfTest, AttachToCueWaitsUntilTheFileComposerIsEmpty)
{
    const QList<QUuid> ids = shelve(2);
    auto view = makeView();
    view->select(ids[0], false);
    // Both helpers fetch or build the menu again on each call, since whether an action is enabled
    // depends on the drafts at that moment.
    const auto menuAllows = [&] {
        return actionTexts(*view->actionsMenu(), true).contains("Attach to cue");
    };
    const auto tileAllows = [&] {
        std::unique_ptr<QMenu> menu(view->makeTileMenu(ids[1]));
        return actionTexts(*menu, true).contains("Attach to cue");
    };
    EXPECT_TRUE(menuAllows());
    EXPECT_TRUE(tileAllows());
    // A message alone, with no file yet, already counts as a composer in use. Attaching now would
    // mix the shelf's file with a draft begun for something else.
    vm.drafts().setFileMessageDraft("for later");
    EXPECT_FALSE(menuAllows());
    EXPECT_FALSE(tileAllows());
    vm.drafts().setFileMessageDraft("");

    // Attaching moves the composer from the shelf to the file draft. That draft now holds a file,
    // so both menus refuse a second one.
    view->attachSelection();
    EXPECT_EQ(vm.drafts().fileDraftURL(), QUrl::fromLocalFile("/home/ada/file0.txt"));
    EXPECT_FALSE(vm.drafts().showsFileShelf());
    EXPECT_FALSE(menuAllows());
    EXPECT_FALSE(tileAllows());
}

TEST_F(FileShelfTest, PointerSelectsTogglesAndCollapsesOnRelease)
{
    const QList<QUuid> ids = shelve(3);
    auto view = makeView();
    // A scroll area gets its mouse events on the viewport.
    QWidget* surface = view->grid()->viewport();
    QTest::mouseClick(surface, Qt::LeftButton, {}, tileCentre(*view, ids[1]));
    EXPECT_EQ(view->selection(), QSet<QUuid>{ids[1]});
    QTest::mouseClick(surface, Qt::LeftButton, Qt::ControlModifier, tileCentre(*view, ids[2]));
    EXPECT_EQ(view->selection(), (QSet<QUuid>{ids[1], ids[2]}));
    QTest::mouseClick(surface, Qt::LeftButton, Qt::ShiftModifier, tileCentre(*view, ids[0]));
    EXPECT_EQ(view->selection(), QSet<QUuid>{ids[0]}) << "Shift is a plain click";

    // A plain press on one of three selected tiles keeps the selection until the release.
    view->selectAll();
    // The selection cannot collapse on the press, because this may be the start of a drag that
    // carries all three tiles. It collapses on the release when no drag came of it.
    QTest::mousePress(surface, Qt::LeftButton, {}, tileCentre(*view, ids[1]));
    EXPECT_EQ(view->selection().size(), 3);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, tileCentre(*view, ids[1]));
    EXPECT_EQ(view->selection(), QSet<QUuid>{ids[1]});

    // A double click selects and asks for one preview.
    QTest::mouseDClick(surface, Qt::LeftButton, {}, tileCentre(*view, ids[2]));
    EXPECT_EQ(view->selection(), QSet<QUuid>{ids[2]});
    // The clicks that make up a double click must not add requests of their own, and neither did
    // the single clicks above.
    EXPECT_EQ(view->previewRequests(), 1);
}

TEST_F(FileShelfTest, KeysActOnTheFocusedTileOnly)
{
    const QList<QUuid> ids = shelve(3);
    auto view = makeView();
    QWidget* grid = view->grid();
    // Without a focused tile the key has no target, so it must not fall back to the first item.
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(shelf.items().size(), 3) << "no tile has the focus yet";

    QTest::mouseClick(view->grid()->viewport(), Qt::LeftButton, {}, tileCentre(*view, ids[0]));
    QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(view->keyboardFocus(), ids[0]) << "an arrow with a modifier is not a move";
    QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(view->keyboardFocus(), ids[1]);
    // Ctrl with Alt is how AltGr reaches the program on some keyboards, so such a combination may
    // be typing and not a command.
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(view->selection().size(), 1) << "Ctrl+Alt+A is not select all";
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view->selection().size(), 3);
    // Space, Delete and Escape work with a modifier held as well, unlike the arrows and select
    // all, which check theirs.
    QTest::keyClick(grid, Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(view->previewRequests(), 1);
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(shelf.items().isEmpty()) << "Delete removes the whole selection";

    // Delete has emptied the shelf, so there has to be an item again, and the shelf has to be
    // marked as shown for Escape to have something to hide.
    shelve(1);
    vm.drafts().setShowsFileShelf(true);
    view->select(shelf.items().first().id, false);
    QTest::keyClick(grid, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_FALSE(vm.drafts().showsFileShelf());
}

// The Menu key opens the menu of the tile that has the keyboard, wherever Qt says the key was.
TEST_F(FileShelfTest, TheMenuKeyOpensTheMenuOfTheFocusedTile)
{
    const QList<QUuid> ids = shelve(3);
    auto view = makeView();
    QTest::mouseClick(view->grid()->viewport(), Qt::LeftButton, {}, tileCentre(*view, ids[2]));
    ASSERT_EQ(view->keyboardFocus(), ids[2]);
    // The event claims to come from the first tile while the third has the focus. A menu placed by
    // the event's position would open at the wrong tile and remove the wrong file.
    const QPoint at = tileCentre(*view, ids[0]);
    QContextMenuEvent key(QContextMenuEvent::Keyboard, at, view->grid()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->grid(), &key);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->geometry().contains(
        view->grid()->viewport()->mapToGlobal(view->grid()->tileRect(ids[2]).center())))
        << "the menu opens at the focused tile";
    // The last row removes the menu's own tile, so the ids that are left show which tile the menu
    // belonged to.
    menu->actions().last()->trigger();
    menu->close();
    const QList<QUuid> left = [&] {
        QList<QUuid> kept;
        for (const FileAttachment& item : shelf.items())
            kept.append(item.id);
        return kept;
    }();
    EXPECT_EQ(left, (QList<QUuid>{ids[0], ids[1]}));
}

// In Arabic a Latin name is still drawn in its own order: "2026 budget0.txt", not
// "budget0.txt 2026".
TEST_F(FileShelfTest, ALatinNameKeepsItsOrderOnAnArabicTile)
{
    language.setSelection(AppLanguage::ar);
    // shelve adds "0.txt" to the prefix, so the tile is named "2026 budget0.txt". A name that
    // starts with digits is what right-to-left text would reorder.
    shelve(1, "/home/ada/2026 budget");
    // The program lays the whole application out right to left in Arabic, painters included.
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    // The direction belongs to the whole application and would otherwise carry over into the tests
    // that follow.
    const auto restore = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
    auto view = makeView();
    // The tile drawn as the grid draws it on screen, with a painter laid out right to left.
    test::TextRunRecorder drawn;
    QPainter painter(&drawn);
    painter.setLayoutDirection(Qt::RightToLeft);
    // The delegate gets the same kind of option the view would pass: the viewport's state, the
    // grid as its widget and the tile's own rectangle.
    QStyleOptionViewItem option;
    option.initFrom(view->grid()->viewport());
    option.widget = view->grid();
    const QModelIndex tile = view->items().index(0);
    option.rect = view->grid()->visualRect(tile);
    view->grid()->itemDelegate()->paint(&painter, option, tile);
    painter.end();
    // Estimates a part's left edge from its share of the run's characters. If the 16 characters of
    // "2026 budget0.txt" come as one run, "2026" starts at its left edge and "budget", at index 5,
    // 5/16 of the width further on. A part that was not drawn gives no value.
    const auto leftOf = [&](const QString& part) {
        // Where the part begins, taking a run that holds more than the part as drawn left to
        // right (a run of one direction, which the whole name is once it keeps its own).
        for (const test::TextRun& run : drawn.runs)
            if (const qsizetype at = run.text.indexOf(part); at >= 0)
                return std::optional<qreal>(run.rect.left() +
                                            run.rect.width() * qreal(at) / run.text.size());
        return std::optional<qreal>();
    };
    const auto year = leftOf("2026");
    const auto name = leftOf("budget");
    ASSERT_TRUE(year && name);
    EXPECT_LT(*year, *name);
}

TEST_F(FileShelfTest, ATileMenuRemovesOnlyItsOwnItem)
{
    const QList<QUuid> ids = shelve(3);
    auto view = makeView();
    // All three tiles are selected, so a menu that acted on the selection would empty the shelf.
    view->selectAll();
    std::unique_ptr<QMenu> menu(view->makeTileMenu(ids[1]));
    EXPECT_EQ(actionTexts(*menu),
              (QStringList{"Preview", "Show in Folder", "Attach to cue", "Remove"}));
    menu->actions().last()->trigger();
    ASSERT_EQ(shelf.items().size(), 2);
    EXPECT_EQ(view->selection(), (QSet<QUuid>{ids[0], ids[2]}));
}

// An empty shelf's grid takes no clicks and is not announced; with items it is, named "File
// shelf" in the chosen language.
TEST_F(FileShelfTest, TheGridIsAnnouncedOnlyWithItemsAndInTheChosenLanguage)
{
    language.setSelection(AppLanguage::de);
    auto view = makeView();
    // The interface is asked for again on each use, so the state is read after the change and not
    // kept from before it.
    const auto grid = [&] { return QAccessible::queryAccessibleInterface(view->grid()); };
    EXPECT_TRUE(grid()->state().invisible) << "empty: not announced";
    EXPECT_EQ(grid()->childCount(), 0);
    EXPECT_TRUE(view->grid()->testAttribute(Qt::WA_TransparentForMouseEvents));

    shelve(2);
    // The announcement and the mouse handling follow the shelf's change once the view has settled.
    t.settle();
    EXPECT_FALSE(grid()->state().invisible);
    EXPECT_EQ(grid()->role(), QAccessible::List);
    EXPECT_EQ(grid()->text(QAccessible::Name), QString("Dateiablage"));
    EXPECT_EQ(grid()->childCount(), 2);
    EXPECT_FALSE(view->grid()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(FileShelfTest, AnUnreachableFileIsMarkedAndOffersToBeLocated)
{
    // The name looks like markup on purpose. It has to appear as written in the accessible text,
    // the tooltip and the alert.
    const QList<QUuid> ids = shelve(2, "/home/ada/<b>bold&amp;");
    // The file goes before the view exists, so the first check of the second tile already finds it
    // missing.
    t.files.remove("/home/ada/<b>bold&amp;1.txt");
    auto view = makeView();
    FileShelfItems& items = view->items();
    // The facts come from workers. Until checked is set, unavailable says nothing about the file.
    ASSERT_TRUE(eventually([&] { return items.facts(1).checked && items.facts(0).checked; }));
    EXPECT_FALSE(items.facts(0).unavailable);
    EXPECT_TRUE(items.facts(1).unavailable);
    const QModelIndex gone = items.index(1);
    EXPECT_EQ(gone.data(Qt::AccessibleTextRole).toString(), "<b>bold&amp;1.txt, File unavailable");
    // The tooltip is rich text, so the name is escaped: "<b>" turns into "&lt;b&gt;" and "&amp;"
    // into "&amp;amp;". The isolate marks U+2068 and U+2069 keep the name's direction apart from
    // the text around it.
    EXPECT_EQ(
        gone.data(Qt::ToolTipRole).toString(),
        QString::fromUtf8("<p style=\"white-space:pre\">\u2068&lt;b&gt;bold&amp;amp;1.txt\u2069 · "
                          "File unavailable</p>"));
    // The name and its state are joined as the language joins them, not with a Latin comma.
    language.setSelection(AppLanguage::ja);
    EXPECT_EQ(gone.data(Qt::AccessibleTextRole).toString(),
              "<b>bold&amp;1.txt、ファイルを利用できません");
    language.setSelection(AppLanguage::ar);
    EXPECT_EQ(gone.data(Qt::AccessibleTextRole).toString(), "<b>bold&amp;1.txt، الملف غير متاح");
    // The Latin name stands apart, so the tooltip reads right to left, the name first.
    EXPECT_TRUE(items.toolTip(1).isRightToLeft()) << items.toolTip(1).toStdString();
    language.setSelection(AppLanguage::en);

    std::unique_ptr<QMenu> menu(view->makeTileMenu(ids[1]));
    EXPECT_TRUE(actionTexts(*menu).contains("Locate original file…"));
    std::unique_ptr<QMenu> other(view->makeTileMenu(ids[0]));
    EXPECT_FALSE(actionTexts(*other).contains("Locate original file…"));

    // Pointing the item at the file again, once confirmed, keeps its id and clears the mark
    // after the re-check; cancelling the confirmation changes nothing.
    t.files.putFile("/home/ada/found.txt", 900);
    // Counts the runs of answer that reached their end with the hold given back. A failed ASSERT
    // leaves just the lambda and not the test, so the count is what tells the test that a run
    // stopped early.
    int finished = 0;
    const auto answer = [&](const QString& button) {
        const int holds = panel.holds;
        // Hands over the path as if the user had chosen it, without opening a chooser. The
        // confirmation then has to appear, and the panel is held once more until it is answered.
        view->beginRelink(shelf.items()[1])->chosen("/home/ada/found.txt");
        EXPECT_EQ(panel.holds, holds + 1) << "the pill is held open meanwhile";
        auto* alert = view->window()->findChild<QMessageBox*>();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->text(), "Use this file instead?");
        // The names are shown as written, never read as markup.
        const QString names =
            directedPair(QStringLiteral("<b>bold&amp;1.txt"), QStringLiteral("found.txt"), false);
        // A label left to guess its format could treat "<b>" as bold, so the label that shows the
        // names has to be set to plain text.
        for (const QLabel* label : alert->findChildren<QLabel*>()) {
            if (label->text() == names) {
                EXPECT_EQ(label->textFormat(), Qt::PlainText);
            }
        }
        EXPECT_EQ(alert->informativeText(), names);
        for (QAbstractButton* choice : alert->buttons())
            if (choice->text() == button)
                choice->click();
        t.settle();
        if (panel.holds == holds)
            ++finished;
    };
    answer("Cancel");
    EXPECT_EQ(finished, 1);
    // After "Cancel" the item still points at its old path, although a new file had been chosen.
    EXPECT_EQ(shelf.items()[1].originalPath, "/home/ada/<b>bold&amp;1.txt");
    answer("Replace reference");
    EXPECT_EQ(finished, 2);
    // The id stays the same while the path changes, so whatever refers to the item by its id still
    // finds it.
    ASSERT_EQ(shelf.items()[1].id, ids[1]);
    EXPECT_EQ(shelf.items()[1].originalPath, "/home/ada/found.txt");
    view->grid()->viewport()->repaint();
    EXPECT_TRUE(eventually([&] { return items.facts(1).checked && !items.facts(1).unavailable; }));
}

// On real files: a shelved folder that moved is pointed at its new place through "Locate
// original file…"; the item keeps its id and verifies at the new path.
TEST(FileShelfOnDisk, AMovedFolderIsLocatedAgain)
{
    // Declared before the model that keeps a pointer to it, so it is still there when the model
    // goes.
    test::FakePanelRequests panel;
    ComposerTestModel t;
    NotchViewModel& vm = *t.model;
    vm.setPanelRequests(&panel);
    platform::LinuxFileBookmarks disk;
    QTemporaryDir root;
    // The folder has something in it, so the move is that of a real folder with its contents.
    QDir(root.path()).mkpath("Projects/Plans");
    FileShelfStore shelf{root.filePath("file-shelf.json"), bookmarksOn(disk)};
    vm.drafts().attachFileShelfStore(&shelf);
    vm.openComposer(editorPlace(), false);
    ASSERT_TRUE(shelf.add({QUrl::fromLocalFile(root.filePath("Projects"))}));
    const QUuid id = shelf.items().first().id;
    // Renamed after it was shelved, so the stored path no longer exists while the item still names
    // it.
    ASSERT_TRUE(QDir(root.path()).rename("Projects", "Projects 2024"));
    auto defaults = platform::UserDefaults::inMemory();
    LanguageStore language{*defaults};
    // The readers are outside the block below, so the view is destroyed first and they are idle by
    // then.
    FileFacts facts{disk, t.clock};
    {
        FileShelfView view(language, shelf, vm, facts);
        view.show();
        view.beginRelink(shelf.items().first())->chosen(root.filePath("Projects 2024"));
        auto* alert = view.window()->findChild<QMessageBox*>();
        ASSERT_TRUE(alert);
        for (QAbstractButton* choice : alert->buttons())
            if (choice->text() == QLatin1String("Replace reference"))
                choice->click();
        t.settle();
        // The hold taken for the confirmation has been given back.
        EXPECT_EQ(panel.holds, 0);
        ASSERT_TRUE(eventually([&] { return facts.isIdle(); }));
    }
    ASSERT_EQ(shelf.items().size(), 1);
    const FileAttachment& item = shelf.items().first();
    EXPECT_EQ(item.id, id);
    EXPECT_EQ(item.displayName, QString("Projects 2024"));
    EXPECT_EQ(item.originalPath, root.filePath("Projects 2024"));
    // A lease is made from the name, path and bookmark just as they are stored. It would fail if
    // the relink had changed the path and kept a bookmark that no longer matches.
    EXPECT_TRUE(
        VerifiedPreviewLease::make(
            ContinuationPayload::file(item.displayName, item.originalPath, item.bookmarkData), disk)
            .isOk());
    EXPECT_FALSE(shelf.error());
    vm.setPanelRequests(nullptr);
}

// Handed the program's shared pictures and preview window, the composer's shelf takes its tiles'
// pictures from the one and shows "Preview" in the other; unreachable files are not asked for.
TEST_F(FileShelfTest, TheShelfUsesTheSharedPicturesAndPreviewWindow)
{
    const QList<QUuid> ids = shelve(2);
    // The second file is missing before the composer reads it, so no picture may be asked for on
    // its behalf.
    t.files.remove(shelf.items()[1].originalPath);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QList<QString> generated;
    // Stands in for the picture maker: it notes each path it is asked for and answers with the
    // same green square, which can then be recognised on the tile.
    CueFileThumbnailCache thumbnails(
        [&](ContinuationPayload payload) -> QCoro::Task<ThumbnailResult> {
            generated << payload.as<ContinuationPayload::File>()->originalPath;
            co_return ThumbnailResult{picture, true};
        },
        t.clock);
    platform::FakeUrlOpener opener;
    FilePreviewWindow previews(opener, language, platform::Clock::system());
    // The composer has to be on its shelf, or fileShelf() would have nothing to return.
    vm.drafts().setShowsFileShelf(true);
    AttachmentComposerView composer(language, vm);
    // The shared services are set before the composer is shown, so its first reads already go
    // through them.
    composer.setFileServices(&thumbnails, &previews);
    composer.resize(520, 360);
    composer.show();
    t.settle();
    FileShelfView* view = composer.fileShelf();
    ASSERT_TRUE(view);
    view->grid()->viewport()->repaint();
    FileShelfItems& items = view->items();
    ASSERT_TRUE(eventually([&] { return items.facts(0).checked && items.facts(1).checked; }));
    EXPECT_EQ(items.facts(0).image, picture);
    EXPECT_TRUE(items.facts(1).unavailable);
    // One request for the file that is there, none for the one that is gone, and no repeat for
    // either.
    EXPECT_EQ(generated, QList<QString>{shelf.items()[0].originalPath});

    std::unique_ptr<QMenu> menu(view->makeTileMenu(ids[0]));
    for (QAction* action : menu->actions())
        if (action->text() == "Preview")
            action->trigger();
    // The window shows at once and proves the file on a worker before it names it.
    ASSERT_TRUE(eventually([&] { return previews.isVisible() && previews.shownItem(); }))
        << "no preview shown";
    EXPECT_EQ(previews.shownItem(), QUrl::fromLocalFile(shelf.items()[0].originalPath));
    previews.close();
    // The composer reads through its own FileFacts, which TearDown does not wait for. It has to be
    // idle before the composer and the fake files go.
    EXPECT_TRUE(eventually([&] { return composer.fileFacts().isIdle(); }));
}

// A drag records what it carries and what the file system holds open while it runs.
struct RecordedDrag {
    QList<QUrl> urls;
    // -1 means that no drag has run, which 0 could not say, as that is a valid count.
    int openLeases = -1;
};

TEST_F(FileShelfTest, DraggingASelectedTileCarriesTheWholeSelectionWithLeases)
{
    const QList<QUuid> ids = shelve(3);
    auto view = makeView();
    // The tiles' own reads hold files open for a moment: they finish before the drag counts.
    ASSERT_TRUE(readsSettled(facts));
    RecordedDrag recorded;
    // Takes the place of the real drag, which would need a user to end it. It runs while the files
    // are held, so this is where the open leases can be counted.
    view->runDrag = [&](QDrag& drag) {
        recorded.urls = drag.mimeData()->urls();
        recorded.openLeases = t.files.openAccessCount();
        return Qt::CopyAction;
    };
    view->selectAll();
    view->dragOut(ids[1]);
    // The files are verified before the drag begins, so runDrag is called some time after dragOut
    // returns.
    ASSERT_TRUE(eventually([&] { return !recorded.urls.isEmpty(); }));
    // The files come in the shelf's order, although the drag began on the second one.
    EXPECT_EQ(recorded.urls, (QList<QUrl>{QUrl::fromLocalFile("/home/ada/file0.txt"),
                                          QUrl::fromLocalFile("/home/ada/file1.txt"),
                                          QUrl::fromLocalFile("/home/ada/file2.txt")}));
    EXPECT_EQ(recorded.openLeases, 3);
    EXPECT_EQ(t.files.openAccessCount(), 0) << "every lease ends with the drag";
    EXPECT_FALSE(view->isDraggingOut());

    // An unselected tile drags itself alone.
    view->select(ids[0], false);
    // Cleared so that the wait below cannot be satisfied by the addresses of the first drag.
    recorded = {};
    view->dragOut(ids[2]);
    ASSERT_TRUE(eventually([&] { return !recorded.urls.isEmpty(); }));
    EXPECT_EQ(recorded.urls, QList<QUrl>{QUrl::fromLocalFile("/home/ada/file2.txt")});
}

TEST_F(FileShelfTest, OneUnverifiableFileStopsTheWholeDrag)
{
    QList<QUuid> ids = shelve(3);
    QList<FileAttachment> items = shelf.items();
    // The file itself is still there; just the proof that goes with it is broken, so the check has
    // to look at more than the path.
    items[1].bookmarkData = QByteArray("not a bookmark");
    ASSERT_TRUE(shelf.save(items));
    auto view = makeView();
    // The tiles' own reads hold a file open while they look at it: they finish first, so that
    // what is open afterwards is the drag's.
    ASSERT_TRUE(readsSettled(facts));
    bool dragged = false;
    view->runDrag = [&](QDrag&) {
        dragged = true;
        return Qt::CopyAction;
    };
    view->selectAll();
    // The drag starts on a file that verifies. It still has to fail, since all three are selected
    // and the second does not.
    view->dragOut(ids[0]);
    // The error marks the end of the attempt. Checking dragged before that would pass while the
    // files were still being verified.
    ASSERT_TRUE(eventually([&] { return shelf.error().has_value(); }));
    EXPECT_FALSE(dragged);
    // Leases already taken for the files that did verify are given back as well.
    EXPECT_EQ(t.files.openAccessCount(), 0);
    EXPECT_EQ(view->footerLabel()->text(), *shelf.error());
    EXPECT_FALSE(view->isDraggingOut());
}

TEST_F(FileShelfTest, TilesDroppedBackOntoTheirShelfStayThroughTheDrag)
{
    const QList<QUuid> ids = shelve(2);
    vm.acceptDroppedFiles({}, {}); // nothing: keeps the controller's state as it was
    vm.drafts().setShowsFileShelf(true);
    AttachmentComposerView composer(language, vm);
    composer.resize(520, 360);
    composer.show();
    t.settle();
    FileShelfView* view = composer.fileShelf();
    ASSERT_TRUE(view);
    ASSERT_TRUE(readsSettled(composer.fileFacts()));
    const QList<FileAttachment> before = shelf.items();
    // The saved file is compared byte for byte too, which catches a rewrite that leaves the list
    // of items equal.
    const QByteArray fileBefore = [&] {
        QFile file(shelf.filePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    bool tileStayed = false;
    int leasesDuringDrop = -1;
    // The drop happens inside the drag, with the drag's own data, as it does when tiles are let go
    // over the shelf they came from.
    view->runDrag = [&](QDrag& drag) {
        QDropEvent drop(QPointF(200, 120), Qt::CopyAction, drag.mimeData(), Qt::LeftButton, {});
        // Straight to the composer: the application's drop routing belongs to a real drag.
        static_cast<QObject&>(composer).event(&drop);
        // Lets whatever the drop set off take effect while the drag is still running, so a shelf
        // that was rebuilt or a tile that moved would be noticed.
        t.settle();
        // The pointer has to be the same, not just the contents: a new view would mean the source
        // of the running drag had been destroyed.
        tileStayed = composer.fileShelf() == view && view->items().rowOf(ids[0]) == 0;
        leasesDuringDrop = t.files.openAccessCount();
        return drop.dropAction();
    };
    view->select(ids[0], false);
    view->select(ids[1], true);
    view->dragOut(ids[0]);
    // The count leaves -1 once the drop has been handled, so this waits for the drag itself.
    ASSERT_TRUE(eventually([&] { return leasesDuringDrop >= 0; }));
    EXPECT_TRUE(tileStayed);
    EXPECT_EQ(leasesDuringDrop, 2);
    EXPECT_EQ(shelf.items(), before);
    QFile file(shelf.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), fileBefore);
    EXPECT_EQ(t.files.openAccessCount(), 0);
    EXPECT_TRUE(eventually([&] { return composer.fileFacts().isIdle(); }));
}

TEST_F(FileShelfTest, AHungMountNeverHoldsUpTheShelf)
{
    shelve(1, "/mnt/hung/file");
    // Wraps the fake file system, and reads below the hung path wait in it until release is
    // called.
    test::HungMount hung(t.files);
    // The third argument is the bound on a read. It runs on the fake clock, so the test passes it
    // without waiting 800 ms.
    FileFacts slow(hung, t.clock, std::chrono::milliseconds(800));
    {
        FileShelfView view(language, shelf, vm, slow);
        view.resize(456, 260);
        view.show();
        t.settle();
        FileShelfItems& items = view.items();
        EXPECT_FALSE(items.facts(0).checked) << "the read is still hanging";
        // At the bound the shelf stops waiting and marks the file unavailable, although the worker
        // is still stuck in its read.
        t.advance(std::chrono::milliseconds(800));
        ASSERT_TRUE(eventually([&] { return items.facts(0).checked; }));
        EXPECT_TRUE(items.facts(0).unavailable);
    }
    // The worker can come back only after this. The view is gone by then, so a late answer also
    // has to cope with having no view to go to.
    hung.release();
    EXPECT_TRUE(eventually([&] { return slow.isIdle(); }));
}

// Reads stuck on a hung mount hold every worker's turn: a read of a healthy file then waits,
// answers "unknown" when its bound passes, and never touches the file afterwards, so stuck
// workers never pile up. Once the mount answers again, files are read as before.
TEST_F(FileShelfTest, ReadsBeyondTheStuckWorkersGiveUpAtTheirBound)
{
    test::HungMount hung(t.files);
    FileFacts slow(hung, t.clock, std::chrono::milliseconds(800));
    // The bookmark is made through the plain fake files and not through the hung mount, otherwise
    // preparing a payload would already block the test.
    const auto payloadOf = [&](const QString& path) {
        t.files.putFile(path, 100);
        const QByteArray bookmark = bookmarksOn(t.files)(QUrl::fromLocalFile(path)).value();
        return ContinuationPayload::file(QFileInfo(path).fileName(), path, bookmark);
    };
    // One place for each worker and one more for the read that finds them all busy. The list keeps
    // its size, as the running tasks hold references into it.
    QList<std::optional<ShelfFileFacts>> answers(FileFacts::workerCount + 1);
    const auto ask = [&](int slot, ContinuationPayload payload) {
        // The lambda captures nothing and takes what it needs as parameters. These live in the
        // coroutine's frame, while captures would be gone with the temporary lambda at the first
        // suspension.
        [](FileFacts& facts, ContinuationPayload payload,
           std::optional<ShelfFileFacts>& answer) -> QCoro::Task<void> {
            answer = co_await facts.shelfFile(std::move(payload), false);
        }(slow, std::move(payload), answers[slot]);
    };
    for (int i = 0; i < FileFacts::workerCount; ++i)
        ask(i, payloadOf(QStringLiteral("/mnt/hung/stuck%1.txt").arg(i)));
    // All the workers have to be stuck before the healthy file is asked for, or a free one would
    // simply read it.
    ASSERT_TRUE(eventually([&] { return hung.waiting() == FileFacts::workerCount; }));
    // Taken while the stuck reads wait in the hung mount, so what they do to the files after the
    // release counts on top of it.
    const int accessBefore = t.files.startCount();
    ask(FileFacts::workerCount, payloadOf(QStringLiteral("/home/ada/healthy.txt")));
    t.settle();
    EXPECT_FALSE(answers.last()) << "it waits for a turn";
    t.advance(std::chrono::milliseconds(800));
    // The last read answers too, though it never had a turn: its bound runs from the request and
    // not from the start of the work.
    ASSERT_TRUE(eventually([&] {
        return std::all_of(answers.begin(), answers.end(), [](const auto& a) { return a; });
    }));
    for (const auto& answer : answers)
        EXPECT_FALSE(answer->available);

    hung.release();
    ASSERT_TRUE(eventually([&] { return slow.isIdle(); }));
    // Each released read adds one access. If the read that gave up had gone on as well, the
    // difference would be workerCount + 1.
    EXPECT_EQ(t.files.startCount() - accessBefore, FileFacts::workerCount)
        << "only the stuck reads went on; the one that gave up never touched its file";
    // The old answer is cleared so that the wait sees the new one.
    answers.last().reset();
    ask(FileFacts::workerCount, payloadOf(QStringLiteral("/home/ada/later.txt")));
    ASSERT_TRUE(eventually([&] { return answers.last().has_value(); }));
    EXPECT_TRUE(answers.last()->available);
}

// A removed tile is drawn where it stood as it shrinks and fades out (only fades with reduced
// motion), and is gone once that is over.
TEST_F(FileShelfTest, ARemovedTileShrinksAndFadesOut)
{
    for (const bool reduce : {false, true}) {
        // Fixes the setting for this round, and it is in place before the view is made and the
        // tile removed.
        test::FixedReduceMotion motion(reduce);
        const QList<QUuid> ids = shelve(2, reduce ? "/home/ada/reduced" : "/home/ada/full");
        auto view = makeView();
        // Noted before the removal, as the grid no longer has a rectangle for the tile afterwards.
        const QRect stood = view->grid()->tileRect(ids.last());
        view->removeItem(ids.last());
        QList<ShelfDeparture> leaving = view->departures();
        ASSERT_EQ(leaving.size(), 1);
        EXPECT_EQ(leaving.first().rect, stood);
        EXPECT_EQ(leaving.first().reduced, reduce);
        EXPECT_FALSE(leaving.first().picture.isNull());
        // The clock has not moved yet, so the departure has barely begun.
        EXPECT_LT(leaving.first().progress, 0.05);
        // The plain fade is the shorter one: it is past its middle after 60 ms, where shrinking
        // and fading is given 150 ms.
        t.advance(std::chrono::milliseconds(reduce ? 60 : 150));
        leaving = view->departures();
        ASSERT_EQ(leaving.size(), 1);
        EXPECT_GT(leaving.first().progress, 0.5);
        t.advance(std::chrono::milliseconds(500));
        EXPECT_TRUE(view->departures().isEmpty());
        // Removes the other tile as well, so the next round starts from an empty shelf, and the
        // clock then moves past that tile's own departure.
        shelf.remove({ids.first()});
        t.advance(std::chrono::milliseconds(600));
    }
}

TEST_F(FileShelfTest, DroppedFilesGrowFromTheDropPointAndOthersFadeIn)
{
    for (const bool reduce : {false, true}) {
        test::FixedReduceMotion motion(reduce);
        // Empties the shelf before the view is made, so the same file can be dropped again in the
        // second round.
        shelf.remove([&] {
            QSet<QUuid> all;
            for (const FileAttachment& item : shelf.items())
                all.insert(item.id);
            return all;
        }());
        auto view = makeView();
        t.files.putFile("/home/ada/dropped.txt", 501);
        // The drop goes through the model with a point, and that point is what sets this arrival
        // apart from one that just appears.
        ASSERT_TRUE(
            vm.acceptDroppedFiles({QUrl::fromLocalFile("/home/ada/dropped.txt")}, QPointF(40, 30)));
        const QUuid dropped = shelf.items().last().id;
        // Read before the clock moves, while the arrival is still at its start.
        const auto start = view->arrival(dropped);
        ASSERT_TRUE(start);
        EXPECT_EQ(start->fromDrop, !reduce) << "reduced motion only fades";
        EXPECT_LT(start->progress, 0.05);

        t.files.putFile("/home/ada/added.txt", 502);
        // Added straight to the store, so no drop point comes with it, even though an earlier drop
        // is still being animated.
        ASSERT_TRUE(shelf.add({QUrl::fromLocalFile("/home/ada/added.txt")}));
        const auto added = view->arrival(shelf.items().last().id);
        ASSERT_TRUE(added);
        EXPECT_FALSE(added->fromDrop) << "a file added another way fades in";

        t.advance(std::chrono::milliseconds(200));
        // Checked with full motion only, as the shorter fade may already be over after 200 ms.
        if (!reduce) {
            const auto midway = view->arrival(dropped);
            ASSERT_TRUE(midway);
            EXPECT_GT(midway->progress, 0.5);
        }
        t.advance(std::chrono::milliseconds(400));
        // After 600 ms in all there is no arrival left and the tile is drawn in its usual way.
        EXPECT_FALSE(view->arrival(dropped)) << "in place";
    }
}

} // namespace
