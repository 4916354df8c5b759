// The grid's cards as the pointer moves over them: the hovered card (and the selected one) eases
// into its picture's hover look, a link's picture blurs under the title while it does, a pressed
// card shrinks and dims with a spring, and with less motion every change is immediate.
#include "ControllerFixture.h"
#include "Pinwell/dashboard/CueCardDelegate.h"
#include "Pinwell/dashboard/CueGridView.h"
#include "Pinwell/dashboard/DashboardRouter.h"
#include "Pinwell/dashboard/DashboardView.h"
#include "Pinwell/details/CardMotion.h"
#include "Pinwell/languages/LanguageStore.h"
#include "ShownDashboard.h"
#include "support/FixedReduceMotion.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace pinwell {
namespace {

using namespace std::chrono_literals;

Continuation noteCue(const QString& text, int minutesAgo)
{
    Continuation cue;
    cue.payload = ContinuationPayload::note(text);
    cue.createdAt = QDateTime(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC).addSecs(-60 * minutesAgo);
    cue.context.applicationName = QStringLiteral("Text Editor");
    return cue;
}

// A picture with detail: bright and dark bands, so a blur shows.
QByteArray bandedPicture()
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int x = 0; x < 320; x += 40)
        painter.fillRect(x, 0, 20, 240, QColor(20, 40, 160));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The dashboard's grid over a few cues, on the controller's fake clock.
struct GridCards : test::ShownGrid {
    CueCardDelegate* cards = nullptr;

    void open(const QList<Continuation>& cues)
    {
        ShownGrid::open(cues);
        if (HasFatalFailure())
            return;
        cards = qobject_cast<CueCardDelegate*>(grid->itemDelegate());
        ASSERT_TRUE(cards);
        // Off the cards first: Qt delivers no move to the point where an earlier test in the
        // same process left the pointer.
        QTest::mouseMove(grid->viewport(), QPoint(-1, -1));
    }
    QRect cell(int row) const { return grid->visualRect(grid->model()->index(row, 0)); }
    QPoint onCard(int row) const { return cell(row).center(); }
    // The hover settles on `row` (-1: on no card) as the clock runs on.
    bool hoverSettlesOn(int row)
    {
        return QTest::qWaitFor([&] {
            controller.advance(50ms);
            return cards->hoveredRow() == row;
        });
    }
    QImage tileOf(int row) const
    {
        const QRectF card = CueCardDelegate::cardRect(cell(row));
        const QRect tile = QRectF(card.topLeft(), QSizeF(card.width(), card.width() / 1.08))
                               .toAlignedRect()
                               .adjusted(4, 4, -4, -4);
        return grid->viewport()->grab(tile).toImage();
    }
    void checkLinkCardHover(bool reduce);
};

TEST_F(GridCards, theHoveredCardEasesInAndTheCardItLeftEasesBackWithOneTimerThatStopsWhenStill)
{
    const Continuation first = noteCue("first", 1);
    const Continuation second = noteCue("second", 2);
    open({first, second});
    const CardMotion& hover = cards->hoverMotion();

    QTest::mouseMove(grid->viewport(), onCard(0));
    EXPECT_EQ(hover.progress(first.id), 0);
    controller.advance(80ms);
    EXPECT_NEAR(hover.progress(first.id), 0.5, 0.05) << "halfway at half its 0.16 s";
    QTest::mouseMove(grid->viewport(), onCard(1));
    const double turned = hover.progress(first.id);
    EXPECT_GT(turned, 0.3) << "the card left turns back from where it was";
    controller.advance(200ms);
    EXPECT_EQ(hover.progress(first.id), 0);
    EXPECT_EQ(hover.progress(second.id), 1);
    controller.advance(CardMotion::frame);
    EXPECT_FALSE(hover.isMoving()) << "nothing runs while the cards are still";

    // The selected card keeps its hover look when the pointer leaves it.
    router.setSelectedContinuationID(first.id);
    QTest::mouseMove(grid->viewport(), QPoint(2, grid->viewport()->height() - 2));
    controller.advance(200ms);
    EXPECT_EQ(hover.progress(first.id), 1);
    EXPECT_EQ(hover.progress(second.id), 0);
}

// A window raised over the grid under a pointer that stays put (a menu, another application's
// window) takes the pointer away from the card: its hover look and delete button go.
TEST_F(GridCards, aWindowComingUpOverTheHoveredCardEndsItsHover)
{
    const Continuation first = noteCue("first", 1);
    open({first, noteCue("second", 2)});
    QCursor::setPos(grid->viewport()->mapToGlobal(onCard(0)));
    QTest::mouseMove(grid->viewport(), onCard(0));
    controller.advance(200ms);
    ASSERT_EQ(cards->hoveredRow(), 0);
    QAbstractButton* button = grid->deleteButton();
    ASSERT_TRUE(button);

    // Onto the card's own delete button: still that card.
    QCursor::setPos(button->mapToGlobal(button->rect().center()));
    QCoreApplication::processEvents();
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(grid, &leave);
    EXPECT_EQ(cards->hoveredRow(), 0);

    QCursor::setPos(grid->viewport()->mapToGlobal(onCard(0)));
    QCoreApplication::processEvents();
    QCoreApplication::sendEvent(grid, &leave);
    controller.advance(200ms);
    EXPECT_EQ(cards->hoveredRow(), -1);
    EXPECT_EQ(cards->hoverMotion().progress(first.id), 0);
    EXPECT_FALSE(grid->deleteButton());
}

// Whatever covered the grid (the cue preview, the details sheet) takes the pointer from the
// cards while it is up; when it goes, the hover is where the pointer then is: none when the
// pointer has gone off the cards meanwhile, the card it now rests on otherwise.
TEST_F(GridCards, whenThePreviewOrTheSheetGoesTheHoverIsWhereThePointerIs)
{
    const Continuation first = noteCue("first", 1);
    const Continuation second = noteCue("second", 2);
    open({first, second});
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    const auto pointTo = [&](QPoint at) {
        QCursor::setPos(grid->viewport()->mapToGlobal(at));
        QTest::mouseMove(grid->viewport(), at);
    };
    const QPoint offTheCards = grid->viewport()->mapFrom(view.get(), QPoint(4, 4));
    struct Cover {
        const char* name;
        std::function<void()> open;
        std::function<void()> close;
    };
    const auto sheet = [&] { return view->findChild<QWidget*>("CueDetailsDialog"); };
    const Cover covers[] = {
        {"the cue preview", [&] { view->openGridPreview(first.id); },
         [&] { view->closeGridDetail(); }},
        {"the details sheet, chosen from the card's menu",
         [&] {
             QContextMenuEvent click(QContextMenuEvent::Mouse, onCard(0),
                                     grid->viewport()->mapToGlobal(onCard(0)));
             QCoreApplication::sendEvent(grid->viewport(), &click);
             ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget(); }));
             auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
             ASSERT_TRUE(menu);
             QAction* details = menu->actions().value(0);
             ASSERT_TRUE(details && details->text() == QStringLiteral("Details"));
             menu->close();
             details->trigger();
             ASSERT_TRUE(QTest::qWaitFor([&] { return sheet() && sheet()->isVisible(); }));
         },
         [&] { router.setPresentedDetails(std::nullopt); }},
    };
    for (const Cover& cover : covers) {
        SCOPED_TRACE(cover.name);
        for (const int restsOn : {-1, 1}) {
            SCOPED_TRACE(restsOn);
            pointTo(onCard(0));
            controller.advance(200ms);
            ASSERT_EQ(cards->hoveredRow(), 0);
            cover.open();
            controller.advance(1s);
            // The pointer moves on while the grid is covered.
            QCursor::setPos(
                grid->viewport()->mapToGlobal(restsOn < 0 ? offTheCards : onCard(restsOn)));
            cover.close();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet(); }));
            EXPECT_TRUE(hoverSettlesOn(restsOn)) << "hovered: " << cards->hoveredRow();
            EXPECT_EQ(bool(grid->deleteButton()), restsOn >= 0);
            pointTo(offTheCards);
        }
    }
}

// The cards move under a pointer that stays put (the window or the information panel changes
// the grid's width): the hovered card is the one under the pointer now.
TEST_F(GridCards, whenTheCardsMoveUnderAStillPointerTheHoverFollows)
{
    open({noteCue("first", 1), noteCue("second", 2)});
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    ASSERT_EQ(cell(0).top(), cell(1).top()) << "the two cards share a row";
    const QPoint global = grid->viewport()->mapToGlobal(onCard(1));
    QCursor::setPos(global);
    QTest::mouseMove(grid->viewport(), onCard(1));
    controller.advance(200ms);
    ASSERT_EQ(cards->hoveredRow(), 1);

    view->resize(view->width() / 2, view->height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell(0).top() != cell(1).top(); }));
    const QPoint at = grid->viewport()->mapFromGlobal(global);
    int under = -1;
    for (int row : {0, 1})
        if (CueCardDelegate::cardRect(cell(row)).contains(QPointF(at)))
            under = row;
    ASSERT_NE(under, 1) << "the second card has left the pointer";
    EXPECT_TRUE(hoverSettlesOn(under)) << "hovered: " << cards->hoveredRow();
    EXPECT_EQ(bool(grid->deleteButton()), under >= 0);
}

// A dashboard put away with a card under the pointer leaves nothing running: the card's hover and
// its delete button settle at once.
TEST_F(GridCards, aHiddenGridSettlesItsCardsAtOnce)
{
    const Continuation cue = noteCue("first", 1);
    open({cue});
    QCursor::setPos(grid->viewport()->mapToGlobal(onCard(0)));
    QTest::mouseMove(grid->viewport(), onCard(0));
    controller.advance(50ms);
    ASSERT_EQ(cards->hoveredRow(), 0);
    ASSERT_TRUE(cards->hoverMotion().isMoving()) << "put away while the hover eases in";
    view->hide();
    EXPECT_EQ(cards->hoverMotion().progress(cue.id), 0.0);
    EXPECT_EQ(cards->deleteButtonMotion().progress(cue.id), 0.0);
    EXPECT_EQ(controller.clock.activeTimerCount(), 0);
}

// The delete button of the card under the pointer fades in over 0.12 s and fades out again once
// the pointer has moved on, drawn on the card it belongs to until it is gone.
TEST_F(GridCards, theDeleteButtonFadesInAndOutWithThePointer)
{
    const Continuation first = noteCue("first", 1);
    const Continuation second = noteCue("second", 2);
    open({first, second});
    const CardMotion& button = cards->deleteButtonMotion();
    const QRect firstButton = CueCardDelegate::deleteButtonRect(cell(0), false).toAlignedRect();
    const QImage without = grid->viewport()->grab(firstButton).toImage();

    QTest::mouseMove(grid->viewport(), onCard(0));
    EXPECT_EQ(button.progress(first.id), 0);
    controller.advance(60ms);
    EXPECT_GT(button.progress(first.id), 0.5) << "an ease-out: more than half way at half time";
    EXPECT_LT(button.progress(first.id), 1);
    controller.advance(100ms);
    EXPECT_EQ(button.progress(first.id), 1);
    EXPECT_NE(grid->viewport()->grab(firstButton).toImage(), without);

    QTest::mouseMove(grid->viewport(), onCard(1));
    controller.advance(60ms);
    EXPECT_GT(button.progress(first.id), 0) << "the button left behind fades out";
    EXPECT_GT(button.progress(second.id), 0);
    controller.advance(100ms);
    EXPECT_EQ(button.progress(first.id), 0);
    EXPECT_EQ(grid->viewport()->grab(firstButton).toImage(), without);
    controller.advance(CardMotion::frame);
    EXPECT_FALSE(button.isMoving());
}

TEST(CueCardPress, aPressedCardShrinksAndDimsAndLessMotionOnlyDims)
{
    struct Case {
        double progress;
        bool reduce;
        double scale;
        double opacity;
    };
    for (const Case c : {Case{0, false, 1, 1}, Case{1, false, 0.985, 0.94},
                         Case{0.5, false, 0.9925, 0.97}, Case{1, true, 1, 0.94}}) {
        const CueCardDelegate::PressLook look = CueCardDelegate::pressLook(c.progress, c.reduce);
        EXPECT_DOUBLE_EQ(look.scale, c.scale) << c.progress << " " << c.reduce;
        EXPECT_DOUBLE_EQ(look.opacity, c.opacity) << c.progress << " " << c.reduce;
    }
}

TEST_F(GridCards, aPressFollowsASpringInAndOutAndEndsInAClickOnTheCard)
{
    const Continuation cue = noteCue("press me", 1);
    open({cue, noteCue("other", 2)});
    const CardMotion& press = cards->pressMotion();
    const QImage rest = tileOf(0);

    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, onCard(0));
    controller.advance(60ms);
    const double early = press.progress(cue.id);
    EXPECT_GT(early, 0.2);
    EXPECT_LT(early, 1);
    controller.advance(400ms);
    EXPECT_NEAR(press.progress(cue.id), 1, 0.01) << "critically damped: no overshoot";
    EXPECT_NE(tileOf(0), rest) << "the held card is drawn smaller and dimmer";

    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, onCard(0));
    EXPECT_EQ(view->state().gridDetailID(), cue.id) << "the press ended in a click";
    controller.advance(500ms);
    EXPECT_EQ(press.progress(cue.id), 0);
    EXPECT_FALSE(press.isMoving());
}

TEST_F(GridCards, aHeldCardLetsGoWhenThePointerLeavesItAndAPressOnDeleteDoesNotShrinkIt)
{
    const Continuation cue = noteCue("held", 1);
    open({cue, noteCue("other", 2)});
    const CardMotion& press = cards->pressMotion();
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, onCard(0));
    controller.advance(300ms);
    QMouseEvent away(QEvent::MouseMove, QPointF(onCard(1)),
                     grid->viewport()->mapToGlobal(onCard(1)), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(grid->viewport(), &away);
    controller.advance(500ms);
    EXPECT_EQ(press.progress(cue.id), 0);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, onCard(1));

    QTest::mouseMove(grid->viewport(), onCard(0));
    const QPoint deleteButton =
        CueCardDelegate::deleteButtonRect(cell(0), false).center().toPoint();
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, deleteButton);
    controller.advance(300ms);
    EXPECT_EQ(press.progress(cue.id), 0);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, deleteButton);
}

TEST_F(GridCards, withLessMotionHoverAndPressChangeAtOnceAndRunNoTimer)
{
    test::FixedReduceMotion reduced(true);
    const Continuation cue = noteCue("still", 1);
    open({cue});
    QTest::mouseMove(grid->viewport(), onCard(0));
    EXPECT_EQ(cards->hoverMotion().progress(cue.id), 1);
    EXPECT_EQ(cards->deleteButtonMotion().progress(cue.id), 1);
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, onCard(0));
    EXPECT_EQ(cards->pressMotion().progress(cue.id), 1);
    EXPECT_FALSE(cards->hoverMotion().isMoving());
    EXPECT_FALSE(cards->pressMotion().isMoving());
    EXPECT_FALSE(cards->deleteButtonMotion().isMoving());
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, onCard(0));
    EXPECT_EQ(cards->pressMotion().progress(cue.id), 0);
}

// A link card's picture is sharp at rest, blurred under its title while hovered, and sharp again
// once the pointer has gone; with less motion it darkens under the title but never blurs.
void GridCards::checkLinkCardHover(bool reduce)
{
    test::FixedReduceMotion motion(reduce);
    Continuation link;
    link.payload = ContinuationPayload::link(QStringLiteral("https://example.com/article"));
    link.createdAt = QDateTime(QDate(2026, 1, 5), QTime(8, 59), Qt::UTC); // the first card
    LinkPreviewSnapshot snapshot;
    snapshot.cueID = link.id;
    snapshot.originalURL = link.payload.as<ContinuationPayload::Link>()->url;
    snapshot.host = QStringLiteral("example.com");
    snapshot.title = QStringLiteral("An article");
    snapshot.capturedAt = link.createdAt;
    snapshot.image = bandedPicture();
    previews.snapshots.insert(link.id, snapshot);
    open({link, noteCue("elsewhere", 5)});
    ASSERT_TRUE(controller.model->previews().linkPreview(link));

    // The picture is decoded off the main thread.
    const QImage blank = tileOf(0);
    ASSERT_TRUE(test::spinUntil([&] { return tileOf(0) != blank; }));
    const QImage rest = tileOf(0);
    const auto brightest = [](const QImage& tile) {
        int high = 0;
        for (int x = 0; x < tile.width(); ++x)
            high = std::max(high, qGray(tile.pixel(x, tile.height() * 3 / 4)));
        return high;
    };
    // Pixels of a row that differ from both neighbours while the neighbours are alike: the
    // soft slope a blur makes of a band's edge (a sharp band has flat runs and steps).
    const auto slopes = [](const QImage& tile) {
        const int y = tile.height() * 3 / 4;
        int count = 0;
        for (int x = 1; x < tile.width() - 1; ++x) {
            const int grey = qGray(tile.pixel(x, y));
            const int left = qGray(tile.pixel(x - 1, y));
            const int right = qGray(tile.pixel(x + 1, y));
            if (grey != left && grey != right && std::min(left, right) < grey &&
                grey < std::max(left, right))
                ++count;
        }
        return count;
    };

    QTest::mouseMove(grid->viewport(), onCard(0));
    controller.advance(300ms);
    const QImage hovered = tileOf(0);
    EXPECT_LT(brightest(hovered), brightest(rest) - 100) << "darkened under the scrim";
    if (reduce)
        EXPECT_LE(slopes(hovered), slopes(rest) + 4) << "no blur with less motion";
    else
        EXPECT_GT(slopes(hovered), slopes(rest) + 20) << "blurred across the band edges";

    QTest::mouseMove(grid->viewport(), onCard(1));
    controller.advance(300ms);
    EXPECT_EQ(tileOf(0), rest) << "sharp again once the pointer has gone";
}

TEST_F(GridCards, aLinkCardsPictureBlursUnderItsTitleOnHoverAndClearsAfter)
{
    checkLinkCardHover(false);
}

TEST_F(GridCards, withLessMotionALinkCardsPictureDarkensOnHoverWithoutBlur)
{
    checkLinkCardHover(true);
}

} // namespace
} // namespace pinwell
