/*
 * Checks that the images and fonts the program needs are compiled into its Qt resources. One test
 * walks the glyph folders and opens what it finds, another goes the other way and looks up a fixed
 * list of names, and the last looks for the two font files. Together the first two catch both a
 * broken drawing and a missing one.
 */
#include <QDirIterator>
#include <QFile>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace {

// Lists one folder without descending into subfolders. The paths are complete, so they can be
// opened as they are; a folder that does not exist gives an empty list.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext())
        files << it.next();
    return files;
}

} // namespace

TEST(Resources, everyGlyphIsAValid24PointDrawing)
{
    QStringList glyphs = filesUnder(":/Hugeicons") + filesUnder(":/Symbols");
    // Without this check, a build with no glyphs would run the loop zero times and pass.
    ASSERT_FALSE(glyphs.isEmpty());
    for (const QString& path : glyphs) {
        QSvgRenderer renderer(path);
        EXPECT_TRUE(renderer.isValid()) << path.toStdString();
        // Compares origin as well as size, so a drawing with a view box of 0 0 48 48 fails even
        // though it is valid SVG. EXPECT lets the loop go on and name every bad file.
        EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 24, 24)) << path.toStdString();
    }
}

TEST(Resources, theGlyphsTheWindowsNameAreAllThere)
{
    // Every file-backed glyph of the icon enumeration, and the symbols drawn for the set's gaps.
    const QStringList names = {"Hugeicons/task-done-01",
                               "Hugeicons/link-01",
                               "Hugeicons/settings-01",
                               "Hugeicons/search-01",
                               "Hugeicons/sort-by-up-01",
                               "Hugeicons/delete-02",
                               "Hugeicons/arrow-up-right-01",
                               "Hugeicons/refresh",
                               "Hugeicons/more-horizontal",
                               "Hugeicons/cancel-01",
                               "Hugeicons/moon-02",
                               "Hugeicons/notification-01",
                               "Hugeicons/laptop",
                               "Hugeicons/filter",
                               "Hugeicons/shield-01",
                               "Hugeicons/reload",
                               "Hugeicons/information-circle",
                               "Hugeicons/checkmark-circle-02",
                               "Hugeicons/alert-circle",
                               "Hugeicons/speaker-01",
                               "Hugeicons/huge-play",
                               "Hugeicons/huge-pause",
                               "Hugeicons/add-01",
                               "Hugeicons/help-circle",
                               "Hugeicons/mail-01",
                               "Hugeicons/calendar-clock",
                               "Hugeicons/calendar-check-out-01",
                               "Hugeicons/note-01",
                               "Hugeicons/check-list",
                               "Hugeicons/keyboard",
                               "Symbols/chevron.down",
                               "Symbols/checkmark",
                               "Symbols/clock",
                               "Symbols/exclamationmark.circle",
                               "Symbols/note",
                               "Symbols/xmark"};
    // "Hugeicons/link-01" is looked up as ":/Hugeicons/link-01.svg".
    for (const QString& name : names)
        EXPECT_TRUE(QFile::exists(":/" + name + ".svg")) << name.toStdString();
}

TEST(Resources, bothInterFacesAreBundled)
{
    // Checks presence only; the fonts are not loaded.
    EXPECT_TRUE(QFile::exists(":/Fonts/Inter-Regular.otf"));
    EXPECT_TRUE(QFile::exists(":/Fonts/Inter-Medium.otf"));
}
