// The controls that the grid's and the table's delegates paint are buttons a screen reader
// finds by name and presses, with their tooltips; the items say what choosing them does, and
// the row's painted details say what they stand for in full.
#include "ControllerFixture.h"
#include "Pinwell/dashboard/CueGridView.h"
#include "Pinwell/dashboard/CueRowDelegate.h"
#include "Pinwell/dashboard/CueTableView.h"
#include "Pinwell/dashboard/DashboardRouter.h"
#include "Pinwell/dashboard/DashboardView.h"
#include "Pinwell/languages/LanguageStore.h"
#include "Pinwell/languages/LocalizedDates.h"
#include "Pinwell/ui-kit/PlainToolTip.h"
#include "ShownDashboard.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace pinwell {
namespace {

// Where a control laid over a view's items stands, in the view's viewport.
QRect inViewport(const QAbstractItemView& view, const QWidget& control)
{
    // Goes through screen coordinates, so the answer is right whatever parent the control has. The
    // result shares its origin with visualRect(), which lets a test ask whether a cell contains
    // the control.
    return QRect(view.viewport()->mapFromGlobal(control.mapToGlobal(QPoint())), control.size());
}

// Both accessors search the view's children afresh on each call, so open() must have run first:
// until then `view` holds nothing.
struct PaintedControls : test::ShownDashboard {
    CueGridView* grid() const { return view->findChild<CueGridView*>(); }
    CueTableView* table() const { return view->findChild<CueTableView*>(); }
    void showTable()
    {
        view->state().setPresentation(DashboardPresentation::table);
        // Handles the events left pending by the switch before a test goes on to measure rows or
        // move the pointer over them.
        QCoreApplication::processEvents();
    }
    // The popup menu open now, with the titles of its items.
    static QStringList openMenu()
    {
        // The list stays empty when no popup is open or the popup is not a QMenu, so a comparison
        // with the expected titles fails instead of crashing.
        QStringList titles;
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions())
                if (!action->isSeparator())
                    titles.append(action->text());
            // An open popup takes the mouse input of the whole application, so it has to go before
            // a test moves the pointer again.
            menu->close();
        }
        return titles;
    }
};

TEST_F(PaintedControls, aHoveredCardsDeleteButtonIsNamedAndDeletes)
{
    // The ages decide the rows: saved 60 seconds ago against 120, "first" is the newer cue and is
    // expected in row 0, the card hovered below.
    const Continuation first = test::noteCue("first", controller.clock.now().addSecs(-60));
    open({first, test::noteCue("second", controller.clock.now().addSecs(-120))});
    EXPECT_FALSE(grid()->deleteButton()) << "only while the pointer is over a card";
    const QRect cell = grid()->visualRect(grid()->model()->index(0, 0));
    QTest::mouseMove(grid()->viewport(), cell.center());
    // Asked for only after the pointer has moved, since the same call gave null a moment ago.
    QAbstractButton* button = grid()->deleteButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Delete cue"));
    EXPECT_EQ(button->toolTip(), plainToolTip(QStringLiteral("Delete cue")));
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(read);
    // Qt offers a widget's tooltip as its description when it has none of its own. Here that would
    // have "Delete cue" read out twice, so the description has to come back empty.
    EXPECT_EQ(read->text(QAccessible::Description), QString()) << "the name is not said twice";
    EXPECT_TRUE(cell.contains(inViewport(*grid(), *button))) << "over the hovered card";
    button->click();
    controller.settle();
    // Stops the test here if the count is wrong, because first() below needs a list that is not
    // empty. With one cue left whose id is not that of "first", the click deleted the hovered card
    // and not its neighbour.
    ASSERT_EQ(controller.model->cues().continuations().size(), 1);
    EXPECT_NE(controller.model->cues().continuations().first().id, first.id);
}

TEST_F(PaintedControls, inRecentlyDeletedTheDeleteButtonDeletesPermanently)
{
    const Continuation gone = test::noteCue("gone", controller.clock.now().addSecs(-60));
    open({gone});
    // Deletes through the view, not through a hovered button, so this test depends only on the
    // button it meets in Recently Deleted. The deletion is settled before the list is opened, and
    // the opening before the list is counted.
    view->requestCueDeletion(gone.id);
    controller.settle();
    view->openRecentlyDeleted();
    controller.settle();
    QCoreApplication::processEvents();
    // Without this row, index(0, 0) would be invalid and the pointer would be sent to the centre
    // of an empty rectangle.
    ASSERT_EQ(view->list().visibleCount(), 1);
    QTest::mouseMove(grid()->viewport(), grid()->visualRect(grid()->model()->index(0, 0)).center());
    QAbstractButton* button = grid()->deleteButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Delete permanently"));
    EXPECT_EQ(button->toolTip(), plainToolTip(QStringLiteral("Delete permanently")));
}

TEST_F(PaintedControls, cardsAndRowsSayWhatChoosingThemDoes)
{
    const Continuation gone = test::noteCue("gone", controller.clock.now().addSecs(-60));
    open({gone, test::noteCue("kept", controller.clock.now().addSecs(-120))});
    // Reads the description from the model, as a screen reader would get it, and does so through
    // the grid even after the switch to the table.
    const auto hint = [&](int row) {
        return grid()->model()->index(row, 0).data(Qt::AccessibleDescriptionRole).toString();
    };
    // For a card only the end is compared, which leaves room for other text before the hint; in
    // the table below the hint must be the whole description.
    EXPECT_TRUE(hint(0).endsWith(QStringLiteral("Opens the full cue in Details")))
        << hint(0).toStdString();
    showTable();
    EXPECT_EQ(hint(0), QStringLiteral("Opens the full cue in Details"));
    view->requestCueDeletion(gone.id);
    controller.settle();
    view->openRecentlyDeleted();
    controller.settle();
    // The deleted cue now stands in row 0, and the same role gives another hint for it.
    EXPECT_EQ(hint(0), QStringLiteral("Preview"));
}

TEST_F(PaintedControls, theRowsActionsButtonIsNamedForItsRowAndOpensItsMenu)
{
    open({test::noteCue("Call the bank", controller.clock.now().addSecs(-60)),
          test::noteCue("Water the plants", controller.clock.now().addSecs(-120))});
    showTable();
    // Row 1 holds the older cue, "Water the plants". Using the second row shows that the button
    // follows the pointer and does not simply name the first row.
    const QRect second = table()->visualRect(table()->model()->index(1, 0));
    QTest::mouseMove(table()->viewport(), second.center());
    QAbstractButton* button = table()->actionsButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Cue actions: Water the plants"));
    // The tooltip leaves out the row's title, which only the accessible name carries.
    EXPECT_EQ(button->toolTip(), plainToolTip(QStringLiteral("Cue actions")));
    EXPECT_TRUE(second.contains(inViewport(*table(), *button)));
    // click() has to return with the menu still open, since openMenu() reads the titles afterwards
    // and then closes it.
    button->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(openMenu(), (QStringList{QStringLiteral("Details"), QStringLiteral("Delete Cue")}));
    // With the pointer gone, the button stands for the row that has the keyboard focus.
    table()->setCurrentIndex(table()->model()->index(0, 0));
    QTest::mouseMove(view.get(), QPoint(2, 2));
    // The leave event is sent to the table directly, so the test does not rely on the simulated
    // move to produce one. sendEvent() delivers it before returning, so a local event object is
    // enough and the button can be checked at once.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(table(), &leave);
    ASSERT_TRUE(table()->actionsButton());
    EXPECT_EQ(table()->actionsButton()->accessibleName(),
              QStringLiteral("Cue actions: Call the bank"));
}

// Over a row's reminder the tooltip gives its whole date; in the compact form the status glyph
// gives the status and the second line the reminder's date, or the place without a reminder.
TEST_F(PaintedControls, aRowsPaintedDetailsGiveTheirWholeMeaning)
{
    Continuation reminded = test::noteCue("Pay rent", controller.clock.now().addSecs(-60));
    // Three days after the fixture's clock, 5 January 2026, is 8 January 2026.
    reminded.noteReminderAt = controller.clock.now().addDays(3);
    const Continuation plain = test::noteCue("Plain", controller.clock.now().addSecs(-120));
    open({reminded, plain});
    showTable();
    auto* delegate = static_cast<CueRowDelegate*>(table()->itemDelegate());
    // Uses UTC because the shown dashboard is given that time zone too; another zone could put a
    // different hour in the expected text.
    const QString fullDate =
        localizedStyleText(*reminded.noteReminderAt, DateStyle::complete, TimeStyle::shortened,
                           QTimeZone::utc(), controller.language);
    // Checks the expected text itself: if it lacked the year, the comparisons below could pass
    // with a shortened date.
    ASSERT_TRUE(fullDate.contains(QStringLiteral("2026"))) << fullDate.toStdString();
    // Probes one horizontal line of a made-up row every 2 pixels, without a pointer or a real
    // cell, and collects the distinct help texts in the order they are met. At width 700 that is
    // 350 probes, from x = 0 to x = 698. The cell starts at the origin, so `y` counts from the
    // row's top.
    const auto helpAlong = [&](const Continuation& cue, int width, int y) {
        QStringList found;
        const QRect cell(0, 0, width, CueRowDelegate::rowHeight);
        for (int x = 0; x < width; x += 2)
            if (const auto help = delegate->helpAt(QPointF(x, y), cell, false, cue))
                if (!found.contains(help->second))
                    found.append(help->second);
        return found;
    };
    // Wide: the reminder column; narrower: the reminder under the title.
    EXPECT_EQ(helpAlong(reminded, 700, 22), QStringList{fullDate});
    EXPECT_EQ(helpAlong(reminded, 500, 34), QStringList{fullDate});
    EXPECT_TRUE(helpAlong(plain, 700, 22).isEmpty());
    // Compact.
    const QStringList compact = helpAlong(reminded, 400, 34);
    EXPECT_TRUE(compact.contains(fullDate)) << compact.join(" | ").toStdString();
    EXPECT_TRUE(helpAlong(reminded, 400, 22).contains(QStringLiteral("Waiting")));
    // "Text Editor" is the application name that noteCue() gives its cues.
    EXPECT_TRUE(helpAlong(plain, 400, 34).contains(QStringLiteral("Text Editor")));
}

} // namespace
} // namespace pinwell
