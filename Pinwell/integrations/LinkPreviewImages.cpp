#include "Pinwell/integrations/LinkPreviewService.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <algorithm>

namespace pinwell {

namespace {

constexpr qsizetype maxInputBytes = 2'097'152;
constexpr int maxSide = 16'000;
constexpr qint64 maxPixels = 40'000'000;
constexpr qsizetype maxIconBytes = 32'768;
constexpr qsizetype maxImageBytes = 262'144;

// Raster formats of web images and icons. Document and vector formats (PDF, SVG) are drawn
// rather than decoded, and a few kilobytes of them can keep a thread busy for minutes.
bool isWebRasterFormat(const QByteArray& format)
{
    static const QByteArrayList formats = {"png",  "jpeg", "jpg", "gif",
                                           "webp", "bmp",  "ico", "cur"};
    return formats.contains(format.toLower());
}

// Decodes straight to the down-scaled size, so no full-size bitmap of a large image is kept.
std::optional<QImage> thumbnail(const QByteArray& bytes, int longestSide)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (!isWebRasterFormat(reader.format()))
        return std::nullopt;
    const QSize size = reader.size();
    if (!size.isValid() || size.width() < 1 || size.height() < 1 || size.width() > maxSide ||
        size.height() > maxSide || qint64(size.width()) * size.height() > maxPixels)
        return std::nullopt;
    const int longest = std::max(size.width(), size.height());
    if (longest > longestSide) {
        const double scale = double(longestSide) / longest;
        reader.setScaledSize(QSize(std::max(1, int(size.width() * scale + 0.5)),
                                   std::max(1, int(size.height() * scale + 0.5))));
    }
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace

std::optional<QByteArray> LinkPreviewService::normalizedImageData(const QByteArray& bytes,
                                                                  bool isIcon)
{
    if (bytes.size() > maxInputBytes)
        return std::nullopt;
    const auto image = thumbnail(bytes, isIcon ? 64 : 640);
    if (!image)
        return std::nullopt;
    QByteArray encoded;
    QBuffer out(&encoded);
    out.open(QIODevice::WriteOnly);
    const bool written = isIcon ? image->save(&out, "PNG") : image->save(&out, "JPEG", 72);
    if (!written || encoded.isEmpty() || encoded.size() > (isIcon ? maxIconBytes : maxImageBytes))
        return std::nullopt;
    return encoded;
}

std::optional<QByteArray> LinkPreviewService::heroImageData(const QByteArray& bytes)
{
    const auto prepared = normalizedImageData(bytes, false);
    if (!prepared)
        return std::nullopt;
    const QImage image = QImage::fromData(*prepared);
    if (image.isNull() || std::min(image.width(), image.height()) < 48 ||
        qint64(image.width()) * image.height() < 8192)
        return std::nullopt;
    const QImage sample = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied)
                              .scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
    for (int y = 0; y < sample.height(); ++y) {
        const uchar* row = sample.constScanLine(y);
        for (int x = 0; x < sample.width(); ++x)
            for (int c = 0; c < 3; ++c) {
                low[c] = std::min<int>(low[c], row[x * 4 + c]);
                high[c] = std::max<int>(high[c], row[x * 4 + c]);
            }
    }
    const int spread = std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
    if (spread <= 8)
        return std::nullopt;
    return prepared;
}

} // namespace pinwell
