/*
 * Checks how a Hugeicon is named, found, decoded, tinted and shown in a HugeiconView. An icon gets
 * its image either from an SVG resource or from one of two tables, composer and dashboard, which
 * stay empty until a builder is installed. Those tables are shared by the whole program, so the
 * test that fills them empties them again at its end, and the view test counts on an empty
 * composer table. The drawing tests compare pixels, and the lookup tests use temporary folders in
 * place of the built-in resources.
 */
#include "Pinwell/ui-kit/Hugeicon.h"
#include "Pinwell/ui-kit/GlyphImageTables.h"
#include "Pinwell/ui-kit/HugeiconView.h"
#include "Pinwell/ui-kit/ProgramResource.h"
#include "UiKitTestSupport.h"

#include <QAccessible>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

using namespace pinwell;

namespace {

// The icons in these two sets have no image without a builder. The resource test skips them, so a
// table icon missing from the sets would fail there.
const QSet<Hugeicon> fromComposer = {Hugeicon::all,         Hugeicon::active,    Hugeicon::later,
                                     Hugeicon::note,        Hugeicon::checklist, Hugeicon::file,
                                     Hugeicon::previousCue, Hugeicon::nextCue};
const QSet<Hugeicon> fromDashboard = {Hugeicon::dashboardGrid, Hugeicon::dashboardRows,
                                      Hugeicon::dashboardTable};

// The two legacy icons count as file glyphs, even though one of them shows the same file that is
// named for the note.
bool fromTable(Hugeicon icon)
{
    return fromComposer.contains(icon) || fromDashboard.contains(icon);
}

// The square covers 4 to 20 of a 24-unit box, leaving a clear margin of 4. At 24 pixels, (12, 12)
// is therefore solid and (1, 1) is empty. Its black fill differs from the tint used below.
QByteArray squareSvg()
{
    return "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24' width='24' height='24'>"
           "<rect x='4' y='4' width='16' height='16' fill='#000'/></svg>";
}

// The highest alpha in the image.
int maxAlpha(const QImage& image)
{
    // Starting from 0 makes an image without pixels count as fully transparent.
    int best = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = std::max(best, qAlpha(image.pixel(x, y)));
    return best;
}

} // namespace

TEST(Hugeicon, RawValuesAreExactAndDistinct)
{
    // Adding or removing an icon means changing this count and the one below.
    EXPECT_EQ(allHugeicons().size(), 40);
    // Repeated names would collapse in the set, so a final size of 40 proves them distinct.
    QSet<QString> seen;
    for (Hugeicon icon : allHugeicons()) {
        EXPECT_EQ(hugeiconFromRawValue(rawValue(icon)), icon);
        seen.insert(rawValue(icon));
    }
    EXPECT_EQ(seen.size(), 40);
    EXPECT_EQ(hugeiconFromRawValue("check-list"), Hugeicon::checklist);
    EXPECT_EQ(hugeiconFromRawValue("legacy-check-list"), Hugeicon::shortcutLegacy);
    // Names are matched with regard to case.
    EXPECT_EQ(hugeiconFromRawValue("Check-List"), std::nullopt);
    // The trailing underscore is there because delete is a C++ keyword.
    EXPECT_EQ(hugeiconFromRawValue("delete-02"), Hugeicon::delete_);
    EXPECT_EQ(hugeiconFromRawValue(""), std::nullopt);
    EXPECT_EQ(rawValue(Hugeicon::play), "huge-play");
    EXPECT_EQ(rawValue(Hugeicon::nextCue), "arrow-right-01");
}

TEST(Hugeicon, EveryFileGlyphHasItsResourceAndDecodes)
{
    for (Hugeicon icon : allHugeicons()) {
        if (fromTable(icon))
            continue;
        // Names the icon in a failure message, which the loop alone would not reveal.
        SCOPED_TRACE(rawValue(icon).toStdString());
        // A missing resource ends the whole test at this icon, not just this round of the loop.
        ASSERT_TRUE(resourceURL(icon).has_value());
        EXPECT_TRUE(image(icon).has_value());
    }
}

TEST(Hugeicon, TheLegacyCasesShowTheNoteFileAndAKeyboard)
{
    EXPECT_EQ(resourceURL(Hugeicon::gettingStartedLegacy), ":/Hugeicons/note-01.svg");
    // The note has a file path too, although its image comes only from the composer table.
    EXPECT_EQ(resourceURL(Hugeicon::gettingStartedLegacy), resourceURL(Hugeicon::note));
    EXPECT_EQ(resourceURL(Hugeicon::shortcutLegacy), ":/Hugeicons/keyboard.svg");
}

TEST(Hugeicon, GlyphsAtTheTopLevelOfTheResourcesAreFoundToo)
{
    QTemporaryDir root;
    QFile file(root.filePath("link-01.svg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(squareSvg());
    // Closing writes the buffered bytes out before the file is looked up and decoded.
    file.close();
    EXPECT_EQ(resourceURL(Hugeicon::link, root.path()), root.filePath("link-01.svg"));
    EXPECT_TRUE(image(Hugeicon::link, root.path()).has_value());
    // The search glyph does exist among the built-in resources, but a lookup with its own root
    // does not fall back to them.
    EXPECT_EQ(resourceURL(Hugeicon::search, root.path()), std::nullopt);
    EXPECT_EQ(image(Hugeicon::search, root.path()), std::nullopt);
}

TEST(Hugeicon, ABrokenFileGivesNoImage)
{
    QTemporaryDir root;
    QDir(root.path()).mkdir("Hugeicons");
    QFile file(root.filePath("Hugeicons/link-01.svg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a drawing");
    file.close();
    // Finding a file says nothing about its content: the path is returned, and only decoding
    // fails.
    EXPECT_TRUE(resourceURL(Hugeicon::link, root.path()).has_value());
    EXPECT_EQ(image(Hugeicon::link, root.path()), std::nullopt);
}

TEST(GlyphImageTable, IsEmptyUntilItsOwnerInstallsABuilderAndBuildsOnce)
{
    GlyphImageTable<ComposerGlyph> table;
    EXPECT_EQ(table.image(ComposerGlyph::note), std::nullopt);
    int builds = 0;
    // Captures the counter by reference, so each run of the builder is seen outside.
    table.installBuilder([&] {
        ++builds;
        QHash<ComposerGlyph, TemplateImage> images;
        images.insert(ComposerGlyph::note, *TemplateImage::fromSvg(squareSvg()));
        return images;
    });
    EXPECT_TRUE(table.image(ComposerGlyph::note).has_value());
    EXPECT_EQ(table.image(ComposerGlyph::folder), std::nullopt);
    EXPECT_TRUE(table.image(ComposerGlyph::note).has_value());
    // Three lookups, one of them for a glyph the builder did not supply, still add up to one
    // build; a miss does not run it again.
    EXPECT_EQ(builds, 1);
}

TEST(Hugeicon, TableGlyphsAnswerOnlyFromTheirTables)
{
    // The composer table has no entry yet: no fall-back to the file of the same name.
    EXPECT_TRUE(QFile::exists(":/Hugeicons/note-01.svg"));
    // Neither shared table has a builder at this point.
    EXPECT_EQ(image(Hugeicon::note), std::nullopt);
    EXPECT_EQ(image(Hugeicon::dashboardGrid), std::nullopt);

    composerGlyphImages().installBuilder([] {
        QHash<ComposerGlyph, TemplateImage> images;
        images.insert(ComposerGlyph::note, *TemplateImage::fromSvg(squareSvg()));
        images.insert(ComposerGlyph::command, *TemplateImage::fromSvg(squareSvg()));
        return images;
    });
    dashboardGlyphImages().installBuilder([] {
        QHash<DashboardGlyph, TemplateImage> images;
        images.insert(DashboardGlyph::table, *TemplateImage::fromSvg(squareSvg()));
        return images;
    });
    EXPECT_TRUE(image(Hugeicon::note).has_value());
    // Shortcuts show a keyboard, never the composer's command-key glyph.
    ASSERT_TRUE(image(Hugeicon::shortcutLegacy).has_value());
    // Both are drawn at the same size and in the same colour, so any difference lies in the shape.
    EXPECT_NE(image(Hugeicon::shortcutLegacy)->pixmap(QSize(24, 24), 1.0, Qt::black).toImage(),
              composerGlyphImages()
                  .image(ComposerGlyph::command)
                  ->pixmap(QSize(24, 24), 1.0, Qt::black)
                  .toImage());
    // An installed table may still lack an entry, and the answer is then no image rather than a
    // file.
    EXPECT_EQ(image(Hugeicon::all), std::nullopt);
    EXPECT_TRUE(image(Hugeicon::dashboardTable).has_value());
    EXPECT_EQ(image(Hugeicon::dashboardRows), std::nullopt);
    // The file-backed legacy note is unaffected.
    EXPECT_TRUE(image(Hugeicon::gettingStartedLegacy).has_value());

    // The tables outlive this test. An empty builder also drops the images already built, as the
    // next check shows.
    composerGlyphImages().installBuilder({});
    dashboardGlyphImages().installBuilder({});
    EXPECT_EQ(image(Hugeicon::note), std::nullopt);
}

TEST(TemplateImage, IsDrawnInTheTintWithItsOwnShape)
{
    const TemplateImage glyph = *TemplateImage::fromSvg(squareSvg());
    const QPixmap pixmap = glyph.pixmap(QSize(24, 24), 1.0, QColor(200, 10, 10));
    const QImage image = pixmap.toImage();
    // The drawing itself is black, so this colour can only come from the tint.
    EXPECT_EQ(image.pixelColor(12, 12), QColor(200, 10, 10));
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);
}

TEST(TemplateImage, IsRenderedAtTheDevicePixelRatioNotScaledUp)
{
    const TemplateImage glyph = *image(Hugeicon::search);
    // 14 logical pixels at a ratio of 2 need 28 * 28 real ones.
    const QPixmap doubled = glyph.pixmap(QSize(14, 14), 2.0, Qt::white);
    EXPECT_EQ(doubled.size(), QSize(28, 28));
    EXPECT_EQ(doubled.devicePixelRatio(), 2.0);

    // The same drawing rendered straight at 28 pixels.
    QSvgRenderer renderer(QString(":/Hugeicons/search-01.svg"));
    QImage direct(28, 28, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined content, so it must be cleared before drawing on it.
    direct.fill(Qt::transparent);
    {
        // The block ends the painter before the image is read.
        QPainter painter(&direct);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, 28, 28));
    }
    // Both images need the same format before their alpha values are compared.
    const QImage ours = doubled.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Counts pixels whose alpha differs by more than 2 of 255. Enlarging a 14-pixel rendering
    // would soften the edges and exceed that.
    int differing = 0;
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 28; ++x)
            differing += std::abs(qAlpha(ours.pixel(x, y)) - qAlpha(direct.pixel(x, y))) > 2;
    EXPECT_EQ(differing, 0);
    // Strokes of 1.75 device pixels reach full coverage: nothing was blurred by scaling.
    EXPECT_EQ(maxAlpha(ours), 255);
}

TEST(HugeiconView, KeepsItsSquareAndIsHiddenFromAssistiveTechnology)
{
    HugeiconView navigation(Hugeicon::search);
    HugeiconView card(Hugeicon::search, HugeiconSize::card);
    // An explicit side takes precedence over the named size: 11 instead of the card's 20.
    HugeiconView custom(Hugeicon::search, HugeiconSize::card, 11);
    EXPECT_EQ(navigation.size(), QSize(14, 14));
    EXPECT_EQ(card.size(), QSize(20, 20));
    EXPECT_EQ(custom.side(), 11);
    EXPECT_EQ(custom.size(), QSize(11, 11));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&navigation);
    ASSERT_NE(accessible, nullptr);
    EXPECT_TRUE(accessible->state().invisible);
    EXPECT_TRUE(accessible->text(QAccessible::Name).isEmpty());
}

TEST(HugeiconView, DrawsInTheSurroundingForegroundAndNothingWithoutAnImage)
{
    auto* view = new HugeiconView(Hugeicon::add, HugeiconSize::card);
    test::Host host(view);
    // The colour is set on the window alone, so the view has to pick it up from its surroundings.
    QPalette palette = host.window()->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 255, 0));
    host.window()->setPalette(palette);
    const QImage drawn = test::renderOnBlack(view, 2.0);
    // A 20-pixel view rendered at ratio 2 gives a 40 * 40 image, with its centre at (20, 20).
    EXPECT_EQ(drawn.pixelColor(20, 20), QColor(0, 255, 0)); // the centre of the plus

    view->setIcon(Hugeicon::note); // from the composer table, which is empty
    const QImage empty = test::renderOnBlack(view, 2.0);
    // The square keeps its place even when there is nothing to draw in it.
    EXPECT_EQ(view->size(), QSize(20, 20));
    int lit = 0;
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x)
            lit += empty.pixelColor(x, y) != QColor(Qt::black);
    EXPECT_EQ(lit, 0);
}

TEST(ProgramResource, PrefersTheSubfolderOverTheTopLevel)
{
    QTemporaryDir root;
    QDir(root.path()).mkdir("Onboarding");
    // Empty files are enough, because the lookup goes by path and does not decode them.
    for (const QString& path : {root.filePath("x.png"), root.filePath("Onboarding/x.png")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(programResource("Onboarding", "x", "png", root.path()),
              root.filePath("Onboarding/x.png"));
    // There is no folder of this name, so the file at the top level is used.
    EXPECT_EQ(programResource("Other", "x", "png", root.path()), root.filePath("x.png"));
    EXPECT_EQ(programResource("Onboarding", "y", "png", root.path()), std::nullopt);
}
