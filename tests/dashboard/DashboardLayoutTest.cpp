/*
 * Checks the dashboard's layout arithmetic, its choice of wording, the link picture cache and the
 * look of a sidebar row, all without showing a window. The first tests hand sizes, dates and
 * filters straight to static or free functions and compare what comes back, several of them row by
 * row from a local table. The cache test is one sequence whose later steps depend on what the
 * earlier ones stored. The sidebar tests build real rows and read either their rendered pixels or
 * their accessible names.
 */
#include "Pinwell/dashboard/CueGridView.h"
#include "Pinwell/dashboard/CueRowDelegate.h"
#include "Pinwell/dashboard/CueTableColumns.h"
#include "Pinwell/dashboard/DashboardHeader.h"
#include "Pinwell/dashboard/DashboardState.h"
#include "Pinwell/dashboard/DashboardTexts.h"
#include "Pinwell/ui-kit/PinwellTextStyle.h"
#include "tests/support/EnglishLanguage.h"

#include <QFontMetricsF>
#include <QWheelEvent>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace pinwell {
namespace {

TEST(GridGeometry, columnsFollowTheWidthAndTheMinimumCardWidth)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // The expected widths imply a gap of 16 between columns. At 700 with a minimum of 170, three
    // columns need 3 * 170 + 32 = 542 and fit, while four need 728 and do not, so each gets 668 /
    // 3. A width below the minimum still gives one column, and 0.2 is raised to 1. An infinite
    // width is laid out as 760, and a NaN minimum must not spread into the result.
    const struct {
        double width;
        double minimum;
        int columns;
        double columnWidth;
    } cases[] = {
        {700, 170, 3, (700 - 32) / 3.0},
        {100, 170, 1, 100},
        {0.2, 170, 1, 1},
        {infinity, 170, 4, (760 - 48) / 4.0},
        {700, std::nan(""), 2, (700 - 16) / 2.0},
    };
    for (const auto& c : cases) {
        const CueGridView::Geometry g = CueGridView::geometry(c.width, c.minimum);
        EXPECT_EQ(g.columns, c.columns) << c.width;
        EXPECT_NEAR(g.columnWidth, c.columnWidth, 1e-9) << c.width;
    }
}

TEST(GridGeometry, zoomMapsToTheMinimumCardWidthAndPercentage)
{
    // Zoom is clamped to 0 through 1, so -1 gives the smallest minimum and 2 the largest. NaN has
    // to be caught separately because it compares false with both bounds.
    EXPECT_DOUBLE_EQ(grid_zoom::minimumCardWidth(-1), 170);
    EXPECT_DOUBLE_EQ(grid_zoom::minimumCardWidth(std::nan("")), 170);
    EXPECT_DOUBLE_EQ(grid_zoom::minimumCardWidth(2), 480);
    // Both figures are the minimum card width over 230: 170 / 230 is 73.913 % and 480 / 230 is
    // 208.696 %.
    EXPECT_NEAR(grid_zoom::percentage(0), 73.913043478, 1e-6);
    EXPECT_NEAR(grid_zoom::percentage(1), 208.695652173, 1e-6);
}

TEST(GridGeometry, ctrlWheelZoomsByTheWheelsKindOfMovement)
{
    const auto wheel = [](QPoint pixels, QPoint angle, Qt::KeyboardModifiers mods) {
        return QWheelEvent(QPointF(10, 10), QPointF(10, 10), pixels, angle, Qt::NoButton, mods,
                           Qt::NoScrollPhase, false);
    };
    // A pixel delta of 100 gives 0.15, or 0.0015 a pixel, while a notch of 120 angle units gives
    // 0.02. Shift may accompany Ctrl, but Alt cancels the zoom, and so does a purely horizontal
    // turn. An empty optional means the event is not a zoom at all, which differs from a change of
    // 0.
    const struct {
        QPoint pixels;
        QPoint angle;
        Qt::KeyboardModifiers mods;
        std::optional<double> change;
    } cases[] = {
        {{0, 100}, {0, 0}, Qt::ControlModifier, 0.15},
        {{0, 0}, {0, 120}, Qt::ControlModifier, 0.02},
        {{0, 0}, {0, -120}, Qt::ControlModifier | Qt::ShiftModifier, -0.02},
        {{0, 0}, {0, 120}, Qt::NoModifier, std::nullopt},
        {{0, 0}, {0, 120}, Qt::ControlModifier | Qt::AltModifier, std::nullopt},
        {{0, 0}, {120, 0}, Qt::ControlModifier, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> change =
            CueGridView::zoomChange(wheel(c.pixels, c.angle, c.mods));
        // This has to stop the test on a mismatch, since the comparison below dereferences both
        // optionals after testing only one.
        ASSERT_EQ(change.has_value(), c.change.has_value());
        if (change) {
            EXPECT_NEAR(*change, *c.change, 1e-12);
        }
    }
}

TEST(TableColumns, widthsFollowTheTableWidth)
{
    // 430 is the narrowest width that has columns; one less returns nothing.
    EXPECT_FALSE(CueTableColumns::forWidth(429));
    const auto narrow = CueTableColumns::forWidth(430);
    ASSERT_TRUE(narrow);
    // Title and place share what the other columns leave, 44 to 56: here 178 * 0.44 = 78.32 and
    // 178 * 0.56 = 99.68. At 650 they share 242, because the reminder column has appeared and
    // takes 148 of the extra width.
    EXPECT_NEAR(narrow->title, 78.32, 1e-9);
    EXPECT_NEAR(narrow->place, 99.68, 1e-9);
    EXPECT_EQ(narrow->reminder, 0);
    const auto wide = CueTableColumns::forWidth(650);
    ASSERT_TRUE(wide);
    EXPECT_NEAR(wide->title, 106.48, 1e-9);
    EXPECT_NEAR(wide->place, 135.52, 1e-9);
    EXPECT_EQ(wide->reminder, 148);
}

TEST(TableColumns, aDateIsNeverCutShortInEitherForm)
{
    // elidedText returns its input unchanged only when the text fits, so comparing the two strings
    // below proves that no date loses a character at the width given.
    const QFontMetricsF metrics(
        windowTextFont(PinwellTextStyle::metadata, std::nullopt, test::englishLanguage()));
    const struct {
        QString date;
        double frame;
    } cases[] = {
        {"50 min. ago", 52}, // the compact form beside an open information panel
        {"12 hr. ago", 52},
        {"Deleted Mar 30, 2026", 82}, // a row of Recently Deleted in the column form
        {"now", 52},
    };
    for (const auto& c : cases) {
        const double width = CueRowDelegate::dateWidth(test::englishLanguage(), c.date, c.frame);
        EXPECT_GE(width, c.frame) << c.date.toStdString();
        EXPECT_EQ(metrics.elidedText(c.date, Qt::ElideRight, width), c.date)
            << c.date.toStdString();
    }
    // The frame is a minimum that grows only for longer text, so a short date keeps exactly 52.
    EXPECT_EQ(CueRowDelegate::dateWidth(test::englishLanguage(), QStringLiteral("now"), 52), 52);
}

TEST(HeaderLayout, theToolbarWrapsWhenThePiecesDoNotFitAroundThePicker)
{
    // The sizes are those of the leading, centre and trailing pieces. Centred in 600, the 180-wide
    // picker would leave 210 on each side, too little for the 300-wide trailing piece, which
    // therefore moves to a second row below a gap of 8.
    const auto wrapped = DashboardHeader::place({200, 32}, {180, 32}, {300, 32}, 600);
    EXPECT_EQ(wrapped.height, 32 + 8 + 32);
    // QRect::right() is left + width - 1, so the edge itself is one further.
    EXPECT_EQ(wrapped.centre.right() + 1, 600);
    EXPECT_EQ(wrapped.trailing.top(), 40);
    const auto oneRow = DashboardHeader::place({200, 32}, {180, 32}, {300, 32}, 1200);
    EXPECT_EQ(oneRow.height, 32);
    EXPECT_EQ(oneRow.centre.left(), (1200 - 180) / 2);
    EXPECT_EQ(oneRow.trailing.right() + 1, 1200);
    // In a narrow column the title gives way to the picker instead of running under it.
    const auto narrow = DashboardHeader::place({200, 32}, {100, 32}, {150, 32}, 240);
    EXPECT_EQ(narrow.centre.right() + 1, 240);
    EXPECT_EQ(narrow.leading.left(), 0);
    // A 100-wide picker ending at 240 starts at 140, which leaves the title 132 of its 200 after
    // the gap of 8.
    EXPECT_EQ(narrow.leading.right() + 1 + 8, narrow.centre.left());
}

TEST(EmptyStateTexts, chooseTheTitleAndMessageByWhatNarrowsTheList)
{
    // A search outranks the filter, and the recovery list ignores the filter: done() with recovery
    // on still gives the recently deleted texts. Both searching rows share one message but differ
    // in title.
    const struct {
        bool hasSearch;
        DashboardFilter filter;
        bool recovery;
        QString title;
        QString message;
    } cases[] = {
        {false, DashboardFilter::later(), false, "Nothing left for later",
         "Cues you set aside will wait here."},
        {true, DashboardFilter::done(), false, "No matching cues", "Try another search or filter."},
        {false, DashboardFilter::done(), true, "No recently deleted cues.",
         "Deleted cues stay here for 30 days. Original files are not deleted."},
        {true, DashboardFilter::all(), true, "No matching deleted cues.",
         "Try another search or filter."},
        {false, DashboardFilter::attachment(AttachmentType::link), false, "No link cues",
         QString::fromUtf8("Leave a link where you\u2019ll need it.")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(emptyStateTitle(c.hasSearch, c.filter, c.recovery), c.title);
        EXPECT_EQ(emptyStateMessage(c.hasSearch, c.filter, c.recovery), c.message);
    }
}

TEST(SelectionTitle, namesRecentlyDeletedThenTheReminderThenTheLibrary)
{
    // Each call also passes a lower-ranked choice that must lose: here the overdue reminder, and
    // in the next call the done filter.
    EXPECT_EQ(sidebarSelectionTitle(true, ReminderDateFilter::overdue, DashboardFilter::all()),
              "Recently Deleted");
    EXPECT_EQ(sidebarSelectionTitle(false, ReminderDateFilter::dueToday, DashboardFilter::done()),
              "Due today");
    EXPECT_EQ(sidebarSelectionTitle(false, std::nullopt, DashboardFilter::all()), "Cues");
    EXPECT_EQ(sidebarSelectionTitle(false, std::nullopt,
                                    DashboardFilter::attachment(AttachmentType::checklist)),
              "Checklist");
}

} // namespace
} // namespace pinwell

#include "Pinwell/dashboard/LinkPreviewImageCache.h"

namespace pinwell {
namespace {

LinkPreviewSnapshot snapshotOf(const QUuid& cue, const QString& title)
{
    LinkPreviewSnapshot snapshot;
    snapshot.cueID = cue;
    snapshot.title = title;
    return snapshot;
}

TEST(LinkPreviewImageCache, keepsAtMost32PicturesEachForItsOwnSnapshot)
{
    LinkPreviewImageCache cache;
    const QImage picture(4, 4, QImage::Format_RGB32);
    QList<QUuid> cues;
    // Fills the cache exactly to its limit, so that the next two stores show the difference
    // between replacing an entry and adding one.
    for (int i = 0; i < 32; ++i) {
        cues.append(QUuid::createUuid());
        cache.store(picture, snapshotOf(cues.last(), "a"));
    }
    cache.store(picture, snapshotOf(cues.first(), "a")); // a cue already kept: nothing goes
    EXPECT_EQ(cache.size(), 32);
    // A 33rd cue pushes an older picture out. Which one goes is not checked.
    cache.store(picture, snapshotOf(QUuid::createUuid(), "a"));
    EXPECT_EQ(cache.size(), 32);

    const QUuid cue = QUuid::createUuid();
    cache.store(picture, snapshotOf(cue, "old"));
    EXPECT_TRUE(cache.image(snapshotOf(cue, "old")));
    EXPECT_FALSE(cache.image(snapshotOf(cue, "new"))); // a newer capture misses
    // Storing no picture clears the entry, so a lookup with the very snapshot that matched before
    // now misses.
    cache.store(std::nullopt, snapshotOf(cue, "old"));
    EXPECT_FALSE(cache.image(snapshotOf(cue, "old")));
}

} // namespace
} // namespace pinwell

#include "Pinwell/dashboard/SidebarRow.h"
#include "Pinwell/languages/LanguageStore.h"
#include "tests/support/EnglishLanguage.h"

namespace pinwell {
namespace {

// How many pixels between two x positions differ from the background (the top-left corner).
int inkBetween(const QImage& image, int from, int to)
{
    // The corner must be left unpainted by whatever is measured. A pixel counts when its grey
    // value is more than 40 away, which on black means 41 and up, so faint smoothing is ignored.
    // The range includes from, excludes to and is clipped to the image.
    const int background = qGray(image.pixel(0, 0));
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = std::max(from, 0); x < std::min(to, image.width()); ++x)
            if (std::abs(qGray(image.pixel(x, y)) - background) > 40)
                ++ink;
    return ink;
}

TEST(SidebarRowLayout, theTitleFollowsTheIconAndTheCountKeepsToTheTrailingEdge)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SidebarRow row(SidebarRow::Kind::library, QStringLiteral("All"), Hugeicon::delete_,
                       test::englishLanguage());
        row.setLayoutDirection(direction);
        row.resize(240, 32);
        row.setCount(3);
        QImage image(row.size(), QImage::Format_RGB32);
        image.fill(Qt::black); // the dashboard's backdrop
        // Empty render flags leave out the window background and child widgets, so the black fill
        // survives wherever the row itself paints nothing.
        row.render(&image, {}, {}, QWidget::RenderFlags());
        // Mirroring moves x to 239 - x, so a count painted at 19 to 34 in a right-to-left row
        // lands in the 205 to 220 band checked below.
        if (direction == Qt::RightToLeft)
            image = image.mirrored(true, false); // read it as if it ran left to right
        const std::string name = direction == Qt::RightToLeft ? "rtl" : "ltr";
        EXPECT_GT(inkBetween(image, 45, 70), 0) << name;   // the title, right after the icon
        EXPECT_EQ(inkBetween(image, 80, 190), 0) << name;  // nothing in the middle
        EXPECT_GT(inkBetween(image, 205, 221), 0) << name; // the count, at the far end
    }
}

// A row's name and its count are joined as the language joins them ("الكل، ٣" in Arabic).
TEST(SidebarRowLayout, theNameJoinsTheCountAsTheLanguageDoes)
{
    // The switch to Arabic is made on a local store, declared before the row so that it is
    // destroyed after it.
    test::EnglishLanguage arabic;
    arabic.store.setSelection(AppLanguage::ar);
    SidebarRow row(SidebarRow::Kind::library, QStringLiteral("All"), Hugeicon::delete_,
                   arabic.store);
    row.setCount(3);
    // The word comes from the same store, so this pins only the joining: an Arabic comma, a space
    // and the count in Arabic digits.
    EXPECT_EQ(row.accessibleName(),
              arabic.store.lookup(QStringLiteral("All")) + QString::fromUtf8("، ٣"));
    SidebarRow english(SidebarRow::Kind::library, QStringLiteral("All"), Hugeicon::delete_,
                       test::englishLanguage());
    english.setCount(3);
    EXPECT_EQ(english.accessibleName(), QStringLiteral("All, 3"));
}

} // namespace
} // namespace pinwell
