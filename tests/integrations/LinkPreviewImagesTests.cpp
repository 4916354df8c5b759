#include "Pinwell/integrations/LinkPreviewService.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

using namespace pinwell;

namespace {

QByteArray encoded(const QImage& image, const char* format = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QImage gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
    return image;
}

QImage filled(int width, int height, QColor colour, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    image.fill(colour);
    return image;
}

TEST(ImagePreparation, IconBecomesA64PixelPng)
{
    const auto prepared =
        LinkPreviewService::normalizedImageData(encoded(gradient(100, 100)), true);
    ASSERT_TRUE(prepared);
    EXPECT_TRUE(prepared->startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(*prepared).size(), QSize(64, 64));
}

TEST(ImagePreparation, PreviewImageBecomesAJpegOfAtMost640Pixels)
{
    const auto prepared =
        LinkPreviewService::normalizedImageData(encoded(gradient(1280, 320)), false);
    ASSERT_TRUE(prepared);
    EXPECT_TRUE(prepared->startsWith("\xFF\xD8"));
    EXPECT_EQ(QImage::fromData(*prepared).size(), QSize(640, 160));
}

TEST(ImagePreparation, SmallImagesAreNotEnlarged)
{
    const auto prepared = LinkPreviewService::normalizedImageData(encoded(gradient(16, 8)), true);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(QImage::fromData(*prepared).size(), QSize(16, 8));
}

TEST(ImagePreparation, RefusesOversizedOrUnreadableInput)
{
    EXPECT_FALSE(LinkPreviewService::normalizedImageData(encoded(gradient(20'000, 10)), false));
    EXPECT_FALSE(LinkPreviewService::normalizedImageData(QByteArray("not an image"), true));
    EXPECT_FALSE(LinkPreviewService::normalizedImageData(QByteArray(), true));
    QByteArray tooLong = encoded(gradient(10, 10));
    tooLong.append(QByteArray(2'097'152, '\0'));
    EXPECT_FALSE(LinkPreviewService::normalizedImageData(tooLong, true));
}

QByteArray pdfPage()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    painter.fillRect(QRect(0, 0, 300, 300), Qt::red);
    painter.end();
    return bytes;
}

TEST(ImagePreparation, DecodesWebRasterFormatsOnly)
{
    // Documents and vector drawings are rendered, not decoded: a small one can take minutes and
    // much memory to draw, so a server could tie up the preparation with a few kilobytes.
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" "
                           "height=\"100\"><rect width=\"100\" height=\"50\" fill=\"red\"/></svg>";
    for (const bool isIcon : {true, false}) {
        EXPECT_FALSE(LinkPreviewService::normalizedImageData(pdfPage(), isIcon)) << isIcon;
        EXPECT_FALSE(LinkPreviewService::normalizedImageData(svg, isIcon)) << isIcon;
        for (const char* format : {"ICO", "BMP", "JPEG"})
            EXPECT_TRUE(
                LinkPreviewService::normalizedImageData(encoded(gradient(40, 40), format), isIcon))
                << format << isIcon;
    }
}

TEST(ImagePreparation, RefusesTooManyPixelsWithoutDecodingThem)
{
    // A 7,000 x 7,000 PNG of one colour is small on disk; its header alone refuses it.
    EXPECT_FALSE(LinkPreviewService::normalizedImageData(
        encoded(filled(7000, 7000, Qt::white, QImage::Format_Grayscale8)), false));
}

TEST(HeroImage, NeedsSizeAndDetail)
{
    EXPECT_TRUE(LinkPreviewService::heroImageData(encoded(gradient(200, 100))));
    const QByteArray white = encoded(filled(200, 100, Qt::white));
    EXPECT_TRUE(LinkPreviewService::normalizedImageData(white, false));
    EXPECT_FALSE(LinkPreviewService::heroImageData(white));
    EXPECT_FALSE(LinkPreviewService::heroImageData(encoded(gradient(40, 400))));
    EXPECT_FALSE(LinkPreviewService::heroImageData(encoded(gradient(60, 60)))); // 3,600 pixels
}

} // namespace
