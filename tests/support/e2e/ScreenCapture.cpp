/*
 * Reads the root window's pixels back into a QImage, tells whether part of such an image holds
 * more than one colour, and saves images on request. A capture is one blocking GetImage round
 * trip, and a failed request or an unexpected pixel layout both come back as a null image. Saving
 * hangs on an environment variable that is read on each call.
 */
#include "support/e2e/ScreenCapture.h"

#include "support/e2e/XConnection.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <cstring>

namespace pinwell::e2e {

namespace {

bool hasThirtyTwoBitPixels(const xcb_setup_t* setup, uint8_t depth)
{
    xcb_format_iterator_t format = xcb_setup_pixmap_formats_iterator(setup);
    for (; format.rem; xcb_format_next(&format)) {
        if (format.data->depth == depth)
            return format.data->bits_per_pixel == 32;
    }
    return false;
}

} // namespace

QImage captureScreen(const XConnection& x, QRect area)
{
    if (area.isNull())
        area = QRect(QPoint(0, 0), x.screenSize());
    // The setup data belongs to the connection and is not freed here, unlike the reply.
    const xcb_setup_t* setup = xcb_get_setup(x.get());
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        x.get(),
        xcb_get_image(x.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, x.root(), int16_t(area.x()),
                      int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), ~0U),
        nullptr);
    if (!reply)
        return {};
    QImage image;
    const int rowBytes = area.width() * 4;
    // The rows are copied as they are, so the server's bytes must already lie as Format_RGB32 does
    // on a little-endian machine; the length check keeps the copy inside the reply.
    if (reply->depth == 24 && hasThirtyTwoBitPixels(setup, reply->depth) &&
        setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST &&
        xcb_get_image_data_length(reply) >= rowBytes * area.height()) {
        image = QImage(area.size(), QImage::Format_RGB32);
        const uint8_t* data = xcb_get_image_data(reply);
        // With an area 100 pixels wide a row is 400 bytes, so row 2 starts at byte 800.
        for (int row = 0; row < area.height(); ++row)
            std::memcpy(image.scanLine(row), data + row * rowBytes, size_t(rowBytes));
    }
    std::free(reply);
    return image;
}

bool showsDetail(const QImage& capture, QRect area)
{
    // Clipping keeps pixel() inside the image; a null capture or an area outside it counts as no
    // detail.
    area &= capture.rect();
    if (area.isEmpty())
        return false;
    const QRgb first = capture.pixel(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (capture.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

void keepScreenshot(const QImage& capture, const QString& name)
{
    keepScreenshot([&] { return capture; }, name);
}

void keepScreenshot(const std::function<QImage()>& capture, const QString& name)
{
    const QString folder = qEnvironmentVariable("PINWELL_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    const QString path = folder + u'/' + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    capture().save(path);
}

} // namespace pinwell::e2e
