#include "Pinwell/ui-kit/CanonicalPeekImage.h"
#include "Pinwell/ui-kit/PinwellArrowCursorRegion.h"
#include "UiKitTestSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace pinwell;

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
    EXPECT_LT(qGray(image->pixel(99, 137)), 30);
    EXPECT_LT(qGray(image->pixel(155, 137)), 30);
    EXPECT_EQ(qAlpha(image->pixel(2, 250)), 0);
}

TEST(CanonicalPeekImage, IsReadFromTheTopLevelWhenNotInItsFolderAndNothingWhenBroken)
{
    QTemporaryDir root;
    EXPECT_EQ(loadCanonicalPeekImage(root.path()), std::nullopt);
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(root.filePath("cue-canonical-peek.png")));
    ASSERT_TRUE(loadCanonicalPeekImage(root.path()).has_value());
    EXPECT_EQ(loadCanonicalPeekImage(root.path())->size(), QSize(8, 8));

    QDir(root.path()).mkdir("Onboarding");
    QFile broken(root.filePath("Onboarding/cue-canonical-peek.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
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
    region->raise();
    QCursor::setPos(-50, -50);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(button, &QPushButton::clicked);

    QTest::mouseMove(window.windowHandle(), QPoint(50, 25));
    test::settle();
    EXPECT_TRUE(region->holdsArrow());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ArrowCursor);
    EXPECT_EQ(field->cursor().shape(), Qt::IBeamCursor); // the field beneath keeps its own

    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 75));
    EXPECT_EQ(clicks.count(), 1);

    QTest::mouseMove(window.windowHandle(), QPoint(260, 60));
    test::settle();
    EXPECT_FALSE(region->holdsArrow());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    QTest::mouseMove(window.windowHandle(), QPoint(50, 25));
    test::settle();
    EXPECT_TRUE(region->holdsArrow());
    delete region;
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
