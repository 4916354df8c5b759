/*
 * Checks a luminance mask, a painted step mark, a loaded picture and a cursor region by what can
 * be observed from outside. The image tests work off screen and read single pixels, with a
 * tolerance where smoothing or rounding can shift a value. The cursor tests show a real window and
 * send pointer events to its handle, so that Qt itself finds the widget under the point. They park
 * the pointer outside, move it, let events settle, and then read the region's state, the override
 * cursor and the clicks that reached the button.
 */
#include "Pinwell/ui-kit/CanonicalPeekImage.h"
#include "Pinwell/ui-kit/ChecklistItemMark.h"
#include "Pinwell/ui-kit/PinwellArrowCursorRegion.h"
#include "Pinwell/ui-kit/TemplateImage.h"
#include "UiKitTestSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace pinwell;

// A mask made of an image's brightness covers its white fully, its greys in part, and leaves its
// black and its transparent parts out.
TEST(TemplateImage, ALuminanceMaskCoversTheLightPartsOnly)
{
    // One pixel for each case. The last is white but transparent: brightness alone would cover it,
    // so it proves that the picture's own alpha counts too.
    QImage picture(4, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(255, 255, 255, 255));
    picture.setPixel(1, 0, qRgba(128, 128, 128, 255));
    picture.setPixel(2, 0, qRgba(0, 0, 0, 255));
    picture.setPixel(3, 0, qRgba(255, 255, 255, 0));
    const auto mask = TemplateImage::fromLuminance(picture);
    ASSERT_TRUE(mask);
    // Converted to a known format, so that the alpha is read the same way whatever format the mask
    // comes in.
    const QImage drawn = mask->mask(QSize(4, 1)).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 255);
    EXPECT_NEAR(qAlpha(drawn.pixel(1, 0)), 128, 2);
    EXPECT_EQ(qAlpha(drawn.pixel(2, 0)), 0);
    EXPECT_EQ(qAlpha(drawn.pixel(3, 0)), 0);
    // A null picture gives no mask at all, rather than an empty one.
    EXPECT_FALSE(TemplateImage::fromLuminance(QImage()));
}

// An open step's dot is the detail grey whatever the step's colour; a complete step's glyph takes
// that colour.
TEST(ChecklistItemMark, TheOpenDotIsDetailGreyTheConfirmedGlyphTakesTheColour)
{
    const ChecklistItemMark mark;
    for (const bool complete : {false, true}) {
        QImage image(14, 14, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        mark.paint(painter, QRectF(0, 0, 14, 14), complete, QColor(255, 0, 0));
        // Painting has to be finished before the pixels are read.
        painter.end();
        int red = 0, grey = 0;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 14; ++x) {
                const QRgb p = image.pixel(x, y);
                // Smoothed edge pixels mix in transparency, so only nearly solid ones are counted.
                if (qAlpha(p) < 200)
                    continue;
                // Pure red (255, 0, 0) passes here. The detail grey passes below when red is 135
                // to 141 and equals green.
                if (qRed(p) > 200 && qGreen(p) < 40)
                    ++red;
                else if (std::abs(qRed(p) - 138) < 4 && qRed(p) == qGreen(p))
                    ++grey;
            }
        // The open mark must show no red at all, which proves that the colour passed to paint is
        // ignored. The complete mark only needs some red.
        if (complete)
            EXPECT_GT(red, 0) << "the glyph in the step's colour";
        else
            EXPECT_TRUE(grey > 0 && red == 0) << "the dot in the detail grey";
    }
}

TEST(CanonicalPeekImage, IsTheBundledPictureAtTwiceItsPointSize)
{
    const std::optional<QImage> image = loadCanonicalPeekImage();
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), QSize(256, 256));
    EXPECT_TRUE(image->hasAlphaChannel());
    // The cue is bright where the menu-bar glyph keeps it, and its eyes are dark where the
    // glyph cuts its holes (38.5 % and 60.5 % across, 53.5 % down).
    EXPECT_GT(qGray(image->pixel(128, 100)), 230);
    EXPECT_EQ(qAlpha(image->pixel(128, 100)), 255);
    // The eye positions follow from the 256-pixel side: 0.385 * 256 = 98.6 gives x 99, 0.605 * 256
    // = 154.9 gives x 155, and 0.535 * 256 = 137.0 gives y 137.
    EXPECT_LT(qGray(image->pixel(99, 137)), 30);
    EXPECT_LT(qGray(image->pixel(155, 137)), 30);
    // Near the bottom left corner the picture is fully transparent, so it has no backdrop of its
    // own there.
    EXPECT_EQ(qAlpha(image->pixel(2, 250)), 0);
}

TEST(CanonicalPeekImage, IsReadFromTheTopLevelWhenNotInItsFolderAndNothingWhenBroken)
{
    QTemporaryDir root;
    // An empty folder gives nothing; the loader does not turn to the bundled picture when a folder
    // is named.
    EXPECT_EQ(loadCanonicalPeekImage(root.path()), std::nullopt);
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(root.filePath("cue-canonical-peek.png")));
    ASSERT_TRUE(loadCanonicalPeekImage(root.path()).has_value());
    EXPECT_EQ(loadCanonicalPeekImage(root.path())->size(), QSize(8, 8));

    // The good picture stays at the top level while a broken one is put in the folder. Getting
    // nothing then shows that the folder comes first and that a failed read there does not fall
    // back.
    QDir(root.path()).mkdir("Onboarding");
    QFile broken(root.filePath("Onboarding/cue-canonical-peek.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    // Closing writes out the buffered bytes, so the loader meets the broken content and not an
    // empty file.
    broken.close();
    EXPECT_EQ(loadCanonicalPeekImage(root.path()), std::nullopt);
}

TEST(ArrowCursorRegion, LetsClicksThroughAndHoldsTheArrowOverItself)
{
    QWidget window;
    window.resize(300, 120);
    auto* field = new QLineEdit(&window);
    field->setGeometry(10, 10, 200, 30);
    auto* button = new QPushButton("Beneath", &window);
    button->setGeometry(10, 60, 200, 30);
    auto* region = new PinwellArrowCursorRegion(&window);
    region->setGeometry(0, 0, 220, 100);
    // The region lies over both controls, so a click can reach the button only if the region lets
    // it pass.
    region->raise();
    QCursor::setPos(-50, -50);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(button, &QPushButton::clicked);

    QTest::mouseMove(window.windowHandle(), QPoint(50, 25));
    test::settle();
    EXPECT_TRUE(region->holdsArrow());
    // The override cursor belongs to the whole application and wins over each widget's own, which
    // is why the field can keep its I-beam.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    EXPECT_EQ(field->cursor().shape(), Qt::IBeamCursor); // the field beneath keeps its own

    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 75));
    EXPECT_EQ(clicks.count(), 1);

    // x 260 is inside the window but beyond the region's width of 220.
    QTest::mouseMove(window.windowHandle(), QPoint(260, 60));
    test::settle();
    EXPECT_FALSE(region->holdsArrow());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    QTest::mouseMove(window.windowHandle(), QPoint(50, 25));
    test::settle();
    EXPECT_TRUE(region->holdsArrow());
    // Deleted while it holds the arrow: the override has to go with it, or the arrow would stay
    // over the whole application.
    delete region;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Behind a row, the region gives the arrow to the row's empty part and its plain label, whatever
// cursor the surface around shows, and leaves a button in front its pointing hand. It stays as
// large as its row.
TEST(ArrowCursorRegion, BehindARowLeavesTheControlsInFrontTheirOwnCursor)
{
    QWidget surface;
    surface.setCursor(Qt::OpenHandCursor);
    surface.resize(320, 100);
    auto* row = new QWidget(&surface);
    row->setGeometry(0, 0, 320, 32);
    auto* label = new QLabel("Current place", row);
    label->setGeometry(0, 0, 100, 32);
    auto* button = new QPushButton("Leave", row);
    button->setGeometry(220, 0, 100, 32);
    button->setCursor(Qt::PointingHandCursor);
    PinwellArrowCursorRegion* region = PinwellArrowCursorRegion::placeBehind(row);
    // The region's geometry equals the row's rect, which starts at (0, 0), so it is placed in the
    // row's own coordinates.
    EXPECT_EQ(region->geometry(), row->rect());
    QCursor::setPos(-50, -50);
    surface.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    QSignalSpy clicks(button, &QPushButton::clicked);

    // The points follow one another as a single pointer path. The return to the label at the end
    // checks that the arrow can be taken again after it was given up.
    const struct {
        const char* where;
        QPoint point;
        bool arrow;
    } cases[] = {
        {"the row's empty part", {160, 16}, true}, {"the plain label", {50, 16}, true},
        {"the button in front", {270, 16}, false}, {"below the row", {160, 70}, false},
        {"the label again", {50, 16}, true},
    };
    for (const auto& c : cases) {
        QTest::mouseMove(surface.windowHandle(), c.point);
        test::settle();
        EXPECT_EQ(region->holdsArrow(), c.arrow) << c.where;
        // The region's own record and the application's cursor are both checked, so that they
        // cannot drift apart.
        EXPECT_EQ(QGuiApplication::overrideCursor() != nullptr, c.arrow) << c.where;
    }
    QTest::mouseClick(surface.windowHandle(), Qt::LeftButton, {}, QPoint(270, 16));
    EXPECT_EQ(clicks.count(), 1);

    // No settling here: the region has to follow the row's new size at once.
    row->resize(200, 32);
    EXPECT_EQ(region->geometry(), row->rect());
}
