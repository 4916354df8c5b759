// The dashboard's frame and motion as a person sees them: the sidebar that scrolls in a low
// window, the header's room for the sidebar toggle, the search field giving way, the grid
// preview's and the palette's entrances, the reveal's scroll, the sort glyph, the place menu's
// link glyph and the deletion bar's choice of form.
#include "ControllerFixture.h"
#include "Pinwell/dashboard/CueGridView.h"
#include "Pinwell/dashboard/CuePainting.h"
#include "Pinwell/dashboard/CueTableView.h"
#include "Pinwell/dashboard/DashboardHeader.h"
#include "Pinwell/dashboard/DashboardRouter.h"
#include "Pinwell/dashboard/DashboardSidebar.h"
#include "Pinwell/dashboard/DashboardView.h"
#include "Pinwell/dashboard/DeletionFeedbackBar.h"
#include "Pinwell/dashboard/EntranceEffect.h"
#include "Pinwell/dashboard/GridCuePreview.h"
#include "Pinwell/dashboard/PaletteLayer.h"
#include "Pinwell/dashboard/SidebarRow.h"
#include "Pinwell/languages/LanguageStore.h"
#include "ShownDashboard.h"
#include "support/FixedReduceMotion.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace pinwell {
namespace {

using namespace std::chrono_literals;

struct DashboardLook : test::ShownDashboard {
    void open(const QList<Continuation>& cues, QSize size = {1200, 800})
    {
        ShownDashboard::open(cues);
        view->resize(size);
        QCoreApplication::processEvents();
    }
    QList<Continuation> notes(int count)
    {
        QList<Continuation> cues;
        for (int i = 0; i < count; ++i)
            cues.append(test::noteCue(QStringLiteral("Note %1").arg(i),
                                      controller.clock.now().addSecs(-60 * (i + 1))));
        return cues;
    }
    QRect inView(const QWidget* widget) const
    {
        return QRect(widget->mapTo(view.get(), QPoint()), widget->size());
    }
};

TEST_F(DashboardLook, aLowWindowsSidebarScrollsAndKeepsSettingsInSight)
{
    open(notes(2), {760, 480});
    auto* sidebar = view->findChild<DashboardSidebar*>();
    ASSERT_TRUE(sidebar);
    EXPECT_EQ(sidebar->width(), 280) << "a surface of 260 points with 10 around it";
    auto* scroll = sidebar->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll) << "the rows are in a scroll view";
    SidebarRow* settings = named<SidebarRow>(QStringLiteral("Settings"));
    SidebarRow* upcoming = named<SidebarRow>(QStringLiteral("Upcoming, 0"));
    ASSERT_TRUE(settings && upcoming);
    const QRect viewport = inView(scroll->viewport());
    EXPECT_TRUE(view->rect().contains(inView(settings))) << "Settings stays in the window";
    EXPECT_GE(inView(settings).top() - viewport.bottom(), 8)
        << "below the scrolling rows, with room between";
    EXPECT_FALSE(viewport.contains(inView(upcoming))) << "below the fold at first";

    // The rows lie on the sidebar's dark surface: beside them, the scroll view shows the surface
    // as it is above them, not a background of its own.
    const QImage surface = sidebar->grab().toImage();
    const QRect rows(scroll->viewport()->mapTo(sidebar, QPoint()), scroll->viewport()->size());
    const int x = rows.right() - 4;
    const QString aboveRows = surface.pixelColor(x, rows.top() - 20).name();
    for (int y : {rows.top() + 4, rows.center().y(), rows.bottom() - 4})
        EXPECT_EQ(surface.pixelColor(x, y).name(), aboveRows) << "at " << y;

    // The wheel scrolls the rows.
    const QPointF at = scroll->viewport()->rect().center();
    QWheelEvent wheel(at, scroll->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120 * 5),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(scroll->viewport(), &wheel);
    QCoreApplication::processEvents();
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(viewport.contains(inView(upcoming)));

    // The keyboard brings a row it reaches into view.
    scroll->verticalScrollBar()->setValue(0);
    named<SidebarRow>(QStringLiteral("Due today, 0"))->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(scroll->focusNextPrevChild(true));
    ASSERT_TRUE(upcoming->hasFocus());
    EXPECT_TRUE(viewport.contains(inView(upcoming)));

    // A tall window shows every row without scrolling.
    view->resize(1200, 900);
    QCoreApplication::processEvents();
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
}

// The window opens at the dashboard's size hint where the screen has room: there every row of the
// sidebar shows whole above Settings, in every language, Arabic's tall titles included.
TEST_F(DashboardLook, atItsFirstSizeTheSidebarShowsEveryRowWhole)
{
    QStringList clipped;
    for (const AppLanguage language : allAppLanguages()) {
        if (language == AppLanguage::system)
            continue;
        controller.language.setSelection(language);
        open(notes(2));
        view->resize(view->sizeHint().expandedTo(QSize(980, 640)));
        QCoreApplication::processEvents();
        auto* scroll = view->findChild<DashboardSidebar*>()->findChild<QScrollArea*>();
        ASSERT_TRUE(scroll);
        const QRect viewport = inView(scroll->viewport());
        for (SidebarRow* row : scroll->widget()->findChildren<SidebarRow*>())
            if (!viewport.contains(inView(row)))
                clipped << rawValue(language) + QStringLiteral(": ") + row->accessibleName();
        view.reset();
    }
    controller.language.setSelection(AppLanguage::en);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(u'\n').toStdString();
}

TEST_F(DashboardLook, theHeaderStartsBesideTheSidebarOrLeavesRoomForItsToggle)
{
    open(notes(1));
    auto* header = view->findChild<DashboardHeader*>();
    QAbstractButton* toggle = named(QStringLiteral("Show or hide sidebar"));
    ASSERT_TRUE(header && toggle);
    EXPECT_EQ(inView(toggle).center(), QPoint(37, 32)) << "on the header's row, at the corner";
    const auto titleFromHeader = [&] {
        for (const QLabel* label : header->findChildren<QLabel*>())
            if (label->text() == QStringLiteral("Cues"))
                return label->mapTo(header, QPoint()).x();
        return -1;
    };
    EXPECT_EQ(titleFromHeader(), 28);
    router.setIsSidebarVisible(false);
    controller.advance(1200ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(titleFromHeader(), 160);
    EXPECT_EQ(inView(toggle).center(), QPoint(37, 32)) << "the toggle stays where it was";
    EXPECT_TRUE(toggle->isVisible());
    toggle->click();
    EXPECT_TRUE(router.isSidebarVisible());
}

TEST_F(DashboardLook, theOpenSearchFieldGivesWayDownTo80Points)
{
    open(notes(1));
    view->state().setSearchExpanded(true);
    controller.advance(1200ms);
    QCoreApplication::processEvents();
    QWidget* box = view->findChild<QWidget*>(QStringLiteral("DashboardSearchBox"));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->width(), DashboardHeader::searchOpenWidth);
    view->resize(760, 600); // the sidebar and the information panel leave the header little
    QCoreApplication::processEvents();
    EXPECT_EQ(box->width(), DashboardHeader::searchMinimumWidth);
    // The field's close button stays in sight in the narrower box.
    QAbstractButton* close = named(QStringLiteral("Close search"));
    ASSERT_TRUE(close);
    EXPECT_TRUE(box->rect().contains(QRect(close->mapTo(box, QPoint()), close->size())));
    view->resize(1200, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(box->width(), DashboardHeader::searchOpenWidth);
}

// At the smallest size, with the sidebar and the information panel beside it, the header has
// little room: what of the title group it shows, it shows whole or ending in an ellipsis, never
// a word cut off part way.
// (Qt ends a text in three dots where the font has no ellipsis.)
TEST_F(DashboardLook, theTitleGroupOfANarrowHeaderShowsNoCutOffWord)
{
    open(notes(3), {760, 480});
    view->state().setInspectorVisible(true);
    auto* header = view->findChild<DashboardHeader*>();
    ASSERT_TRUE(header);
    for (const AppLanguage language : {AppLanguage::en, AppLanguage::de, AppLanguage::ar}) {
        controller.language.setSelection(language);
        QCoreApplication::processEvents();
        const QString title = controller.language.lookup(QStringLiteral("Cues"));
        QStringList shown;
        for (QLabel* label : header->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(view.get()) || label->text().isEmpty())
                continue;
            shown << label->text();
            const QWidget* group = label->parentWidget();
            EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            EXPECT_TRUE(group->rect().contains(label->geometry())) << label->text().toStdString();
        }
        EXPECT_TRUE(shown.contains(title) || std::any_of(shown.begin(), shown.end(),
                                                         [](const QString& text) {
                                                             return text.endsWith(u'…') ||
                                                                    text.endsWith(u"...");
                                                         }))
            << shown.join(u'|').toStdString();
    }
    controller.language.setSelection(AppLanguage::en);
}

TEST_F(DashboardLook, theGridPreviewGrowsOutOf98PercentAsItClears)
{
    const QList<Continuation> cues = notes(2);
    open(cues);
    auto* preview = view->findChild<GridCuePreview*>();
    ASSERT_TRUE(preview);
    view->openGridPreview(cues[0].id);
    QCoreApplication::processEvents();
    auto* entrance = qobject_cast<EntranceEffect*>(preview->graphicsEffect());
    ASSERT_TRUE(entrance);
    EXPECT_DOUBLE_EQ(entrance->scale(), 0.98);
    EXPECT_DOUBLE_EQ(entrance->opacity(), 0);
    controller.advance(96ms);
    EXPECT_GT(entrance->scale(), 0.98);
    EXPECT_LT(entrance->scale(), 1);
    EXPECT_GT(entrance->opacity(), 0.2);
    controller.advance(1200ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(preview->graphicsEffect(), nullptr) << "in place, it draws as itself";

    // With less motion it is there at once.
    view->closeGridDetail();
    const test::FixedReduceMotion reduced(true);
    view->openGridPreview(cues[1].id);
    QCoreApplication::processEvents();
    EXPECT_FALSE(qobject_cast<EntranceEffect*>(preview->graphicsEffect()));
}

// Closing the preview lets it leave as it came: it shrinks back towards 98 % and fades over the
// grid, and is gone once it has; with less motion it is gone at once.
TEST_F(DashboardLook, theGridPreviewLeavesShrinkingAndFading)
{
    const QList<Continuation> cues = notes(2);
    open(cues);
    view->openGridPreview(cues[0].id);
    controller.advance(1200ms);
    QCoreApplication::processEvents();
    view->closeGridDetail();
    QCoreApplication::processEvents();
    auto* leaving = view->findChild<QWidget*>(QStringLiteral("LeavingLayer"));
    ASSERT_TRUE(leaving);
    EXPECT_TRUE(leaving->testAttribute(Qt::WA_TransparentForMouseEvents))
        << "clicks reach the grid";
    auto* effect = qobject_cast<EntranceEffect*>(leaving->graphicsEffect());
    ASSERT_TRUE(effect);
    controller.advance(96ms);
    EXPECT_LT(effect->scale(), 1);
    EXPECT_GT(effect->scale(), 0.98);
    EXPECT_LT(effect->opacity(), 0.9);
    controller.advance(1200ms);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("LeavingLayer")));

    const test::FixedReduceMotion reduced(true);
    view->openGridPreview(cues[1].id);
    QCoreApplication::processEvents();
    view->closeGridDetail();
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("LeavingLayer")));
}

// Selection has no look of its own on a card: a selected note's card looks as it does at rest (a
// note's preview has no hover look), with no outline around its tile.
TEST_F(DashboardLook, aSelectedCardHasNoOutline)
{
    const QList<Continuation> cues = notes(2);
    open(cues);
    auto* grid = view->findChild<CueGridView*>();
    ASSERT_TRUE(grid);
    const auto card = [&] {
        const QRect cell = grid->visualRect(grid->model()->index(1, 0));
        return grid->viewport()->grab(cell).toImage();
    };
    const QImage rest = card();
    router.setSelectedContinuationID(cues[1].id);
    controller.advance(1200ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(card(), rest);
}

TEST_F(DashboardLook, thePaletteComesDownIntoPlaceCastingItsShadow)
{
    open(notes(1));
    view->togglePalette();
    QCoreApplication::processEvents();
    auto* layer = view->findChild<PaletteLayer*>();
    ASSERT_TRUE(layer && layer->panelFrame());
    auto* entrance = qobject_cast<EntranceEffect*>(layer->panelFrame()->graphicsEffect());
    ASSERT_TRUE(entrance);
    EXPECT_DOUBLE_EQ(entrance->scale(), 0.96);
    EXPECT_EQ(entrance->offset(), QPointF(0, -8)) << "it starts 8 points higher";
    controller.advance(1200ms);
    QCoreApplication::processEvents();
    EXPECT_EQ(layer->panelFrame()->graphicsEffect(), nullptr);

    // The shadow: darker just below the panel's bottom edge than far to its side.
    QWidget* frame = layer->panelFrame();
    QWidget* panel = frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).value(0);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->mapTo(view.get(), QPoint()).y(), 72);
    QImage shown(frame->size(), QImage::Format_ARGB32);
    shown.fill(Qt::white);
    frame->render(&shown, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const QPoint below(panel->geometry().center().x(), panel->geometry().bottom() + 10);
    const QPoint beside(2, panel->geometry().top() + 2);
    EXPECT_LT(qGray(shown.pixel(below)), 200) << "in the shadow";
    EXPECT_GT(qGray(shown.pixel(beside)), qGray(shown.pixel(below)) + 30);
}

TEST_F(DashboardLook, aRevealScrollsTheCueToTheMiddleWithAnEaseOut)
{
    const QList<Continuation> cues = notes(120);
    open(cues);
    view->state().setPresentation(DashboardPresentation::table);
    QCoreApplication::processEvents();
    auto* table = view->findChild<CueTableView*>();
    ASSERT_TRUE(table);
    QScrollBar* bar = table->verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    ASSERT_TRUE(router.reveal(cues[100].id, controller.model->cues().continuations()));
    QCoreApplication::processEvents();
    controller.advance(48ms);
    const int early = bar->value();
    EXPECT_GT(early, 0) << "on its way";
    controller.advance(400ms);
    const int target = bar->value();
    EXPECT_LT(early, target);
    const QRect row = table->visualRect(table->model()->index(100, 0));
    EXPECT_NEAR(row.center().y(), table->viewport()->height() / 2, 30) << "in the middle";

    // With less motion the reveal jumps.
    const test::FixedReduceMotion reduced(true);
    ASSERT_TRUE(router.reveal(cues[5].id, controller.model->cues().continuations()));
    QCoreApplication::processEvents();
    EXPECT_TRUE(
        table->visualRect(table->model()->index(5, 0)).intersects(table->viewport()->rect()));
}

TEST_F(DashboardLook, theSortColumnShowsItsGlyphTurnedForOldestFirst)
{
    open(notes(2));
    view->state().setPresentation(DashboardPresentation::table);
    QCoreApplication::processEvents();
    auto* sort = view->findChild<QAbstractButton*>(QStringLiteral("SortHeaderButton"));
    ASSERT_TRUE(sort);
    EXPECT_EQ(sort->text(), QStringLiteral("Saved")) << "no arrow characters";
    EXPECT_EQ(sort->accessibleName(), QStringLiteral("Sort by saved date"));
    const QImage newest = sort->grab().toImage();
    sort->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(controller.preferences->dashboardSortOrder(), DashboardSortOrder::oldest);
    const QImage oldest = sort->grab().toImage();
    ASSERT_EQ(newest.size(), oldest.size());
    // Only the glyph at the trailing edge turns; the title stays.
    const int glyphFrom = newest.width() - int(17 * newest.devicePixelRatio());
    EXPECT_EQ(newest.copy(0, 0, glyphFrom, newest.height()),
              oldest.copy(0, 0, glyphFrom, oldest.height()));
    EXPECT_NE(newest, oldest) << "the glyph turned";
}

// The sort column's title and glyph are never cut, in any language and at any table width: the
// button grows past the dates' column when its title is longer (German, Japanese).
TEST_F(DashboardLook, theSortColumnsTitleAndGlyphAreNeverCut)
{
    open(notes(2));
    view->state().setPresentation(DashboardPresentation::table);
    for (const AppLanguage language :
         {AppLanguage::en, AppLanguage::de, AppLanguage::ja, AppLanguage::ar}) {
        controller.language.setSelection(language);
        for (const int width : {900, 1200}) {
            view->resize(width, 800);
            QCoreApplication::processEvents();
            auto* sort = view->findChild<QAbstractButton*>(QStringLiteral("SortHeaderButton"));
            ASSERT_TRUE(sort);
            // The title, the glyph after it in the wide header, and the focus ring's room.
            const bool wide = sort->parentWidget()->width() >= 430;
            const qreal needed = cue_painting::lineWidth(controller.language, sort->text(),
                                                         PinwellTextStyle::metadataMedium) +
                                 (wide ? 4 + 11 : 0) + 8;
            EXPECT_GE(sort->width(), needed) << rawValue(language).toStdString() << " " << width;
            EXPECT_TRUE(sort->parentWidget()->rect().contains(sort->geometry()));
        }
    }
}

// The sort button's focus ring runs around its title and glyph, never through them; the narrow
// table's header names the date column without the glyph.
TEST_F(DashboardLook, theSortButtonsFocusRingRunsAroundWhatItShows)
{
    open(notes(2));
    view->state().setPresentation(DashboardPresentation::table);
    for (const bool narrow : {false, true}) {
        view->state().setInspectorVisible(!narrow);
        view->resize(narrow ? 760 : 1200, 800);
        controller.advance(std::chrono::milliseconds(1500));
        QCoreApplication::processEvents();
        auto* sort = view->findChild<QAbstractButton*>(QStringLiteral("SortHeaderButton"));
        ASSERT_TRUE(sort && sort->isVisible()) << narrow;
        const QImage shown = sort->grab().toImage();
        const int edge = int(3 * shown.devicePixelRatio());
        const QRgb empty = shown.pixel(0, 0);
        for (int y = edge * 2; y < shown.height() - edge * 2; ++y)
            for (const int x : {0, edge - 1, shown.width() - edge, shown.width() - 1})
                ASSERT_EQ(shown.pixel(x, y), empty)
                    << (narrow ? "narrow" : "wide") << ": something drawn where the ring runs, at "
                    << x << "," << y;
        sort->setFocus(Qt::TabFocusReason);
        EXPECT_NE(sort->grab().toImage(), shown) << "the ring shows";
        sort->clearFocus();
        sort->click();
        QCoreApplication::processEvents();
        const QImage turned = sort->grab().toImage();
        if (narrow)
            EXPECT_EQ(turned, shown) << "no glyph to turn";
        else
            EXPECT_NE(turned, shown) << "the glyph turned";
    }
}

TEST_F(DashboardLook, aWebsiteWithoutItsIconShowsTheLinkGlyphInThePlaceMenu)
{
    Continuation site = test::noteCue("read later", controller.clock.now().addSecs(-60));
    site.context.applicationName.reset();
    site.context.urlString = QStringLiteral("https://www.example.com/article");
    open({site});
    QAction* row = nullptr;
    for (QMenu* menu : view->findChildren<QMenu*>()) {
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("example.com"))
                row = action;
    }
    ASSERT_TRUE(row) << "the website is offered";
    EXPECT_FALSE(row->icon().isNull()) << "with the link glyph in place of its icon";
}

// The chosen place, an application or website row with its icon as much as "All places", is the
// one checked row and shows a check at the row's trailing end, in English and in Arabic.
TEST_F(DashboardLook, theChosenPlaceShowsItsCheckAtTheRowsTrailingEnd)
{
    Continuation site = test::noteCue("read later", controller.clock.now().addSecs(-60));
    site.context.urlString = QStringLiteral("https://www.example.com/article");
    open({site});
    QMenu* places = nullptr;
    for (QMenu* menu : view->findChildren<QMenu*>()) {
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (action->text() == QStringLiteral("example.com"))
                places = menu;
    }
    ASSERT_TRUE(places);
    const auto row = [&](const QString& title) -> QAction* {
        for (QAction* action : places->actions())
            if (action->text() == title)
                return action;
        return nullptr;
    };
    const auto checkedRows = [&] {
        QStringList titles;
        for (QAction* action : places->actions())
            if (action->isChecked())
                titles.append(action->text());
        return titles;
    };
    // Lit pixels in the trailing 30 pixels of a row.
    const auto inkAtEnd = [&](const QImage& shown, QAction* action) {
        const QRect rect = places->actionGeometry(action);
        const bool rtl = places->layoutDirection() == Qt::RightToLeft;
        int lit = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = 0; x < 30; ++x)
                lit += qGray(shown.pixel(rtl ? rect.left() + x : rect.right() - x, y)) > 140;
        return lit;
    };
    const struct {
        QString place;
        QString title;
    } cases[] = {
        {QString(), QStringLiteral("All places")},
        {QStringLiteral("App: Text Editor"), QStringLiteral("Text Editor")},
        {QStringLiteral("Website: example.com"), QStringLiteral("example.com")},
    };
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        places->setLayoutDirection(direction);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.title.toStdString() + (direction == Qt::RightToLeft ? " rtl" : ""));
            ASSERT_TRUE(row(c.title));
            row(c.title)->trigger();
            EXPECT_EQ(view->state().retrieval().place,
                      c.place.isEmpty() ? std::nullopt : std::optional(c.place));
            emit places->aboutToShow();
            EXPECT_EQ(checkedRows(), QStringList{c.title});
            places->popup(view->mapToGlobal(QPoint(40, 40)));
            ASSERT_TRUE(QTest::qWaitFor([&] { return places->isVisible(); }));
            const QImage shown = places->grab().toImage();
            places->close();
            for (const auto& other : cases) {
                const int trailing = inkAtEnd(shown, row(other.title));
                if (other.title == c.title)
                    EXPECT_GT(trailing, 4) << "the chosen row's check";
                else
                    EXPECT_EQ(trailing, 0) << other.title.toStdString() << " is not marked";
            }
        }
    }
}

TEST_F(DashboardLook, theDeletionBarIsWideOnlyWhenTheCuesWholeTextFits)
{
    const Continuation shortNote = test::noteCue("Milk", controller.clock.now().addSecs(-60));
    Continuation longNote = test::noteCue("", controller.clock.now().addSecs(-120));
    longNote.payload = ContinuationPayload::note(
        QStringLiteral("Ask the landlord about the heating, the broken window latch in the "
                       "kitchen and the key for the bicycle cellar"));
    open({shortNote, longNote});
    DeletionFeedbackBar bar(controller.model->cues(), controller.language, controller.clock);
    bar.resize(460, 32);
    bar.show();
    view->requestCueDeletion(shortNote.id);
    controller.settle();
    EXPECT_FALSE(bar.isCompact()) << "\"Milk\" fits beside everything else";
    view->requestCueDeletion(longNote.id);
    controller.settle();
    EXPECT_TRUE(bar.isCompact()) << "the long note does not fit whole";
    bar.resize(1400, 32);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar.isCompact());
}

} // namespace
} // namespace pinwell
