#include "ShadowCache.h"

#include <QDataStream>
#include <QIODevice>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace eavesly::detail {

namespace {

constexpr std::size_t capacity = 8;
// The blur runs on a copy scaled so that the deviation is about this many pixels.
constexpr double workingDeviation = 3;

// Widths of three box blurs whose succession approximates a Gaussian of deviation `sigma`.
std::array<int, 3> boxWidths(double sigma)
{
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m = (12 * sigma * sigma - 3 * lower * lower - 12 * lower - 9) / (-4.0 * lower - 4);
    const int smaller = int(std::lround(m));
    return {0 < smaller ? lower : upper, 1 < smaller ? lower : upper, 2 < smaller ? lower : upper};
}

// One box blur of radius r along rows (step 1) or columns (step = row length).
void boxPass(const std::vector<float>& in, std::vector<float>& out, int lines, int length,
             int lineStep, int step, int r)
{
    const float scale = 1.0f / float(2 * r + 1);
    for (int line = 0; line < lines; ++line) {
        const int base = line * lineStep;
        auto at = [&](int i) { return i < 0 || i >= length ? 0.0f : in[base + i * step]; };
        float sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += at(i);
        for (int i = 0; i < length; ++i) {
            out[base + i * step] = sum * scale;
            sum += at(i + r + 1) - at(i - r);
        }
    }
}

void blur(std::vector<float>& alpha, int width, int height, double sigma)
{
    if (sigma <= 0)
        return;
    std::vector<float> scratch(alpha.size());
    for (int box : boxWidths(sigma)) {
        const int r = (box - 1) / 2;
        if (r <= 0)
            continue;
        boxPass(alpha, scratch, height, width, width, 1, r);
        boxPass(scratch, alpha, width, height, 1, width, r);
    }
}

} // namespace

QByteArray ShadowCache::keyFor(const QPainterPath& path, const QColor& color, double radius)
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    const QPointF origin = path.boundingRect().topLeft();
    auto quantise = [](double v) { return qint32(std::lround(v * 4)); };
    out << quantise(radius) << color.rgba() << qint32(path.elementCount());
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto e = path.elementAt(i);
        out << quantise(e.x - origin.x()) << quantise(e.y - origin.y());
    }
    return key;
}

namespace {

struct Blur {
    double sigma = 0;
    double scale = 1;  // of the working copy
    double margin = 0; // room around the outline for the blur's reach
};

Blur blurFor(double radius)
{
    const double sigma = std::max(radius, 0.0) / 2;
    return {sigma, sigma > workingDeviation ? workingDeviation / sigma : 1.0,
            std::ceil(3 * sigma) + 1};
}

// How many pixels (at `ratio` pixels a unit) an axis of `length` can lose while its corners
// (reaching `corner` from each end) and the blur around them stay apart: the middle pixel then
// lies where the shadow no longer changes along the axis.
int removableSpan(double length, double corner, const Blur& blur, double ratio)
{
    const double smallest = 2 * (corner + blur.margin) + 2 / blur.scale;
    return length > smallest ? int(std::floor((length - smallest) * ratio)) : 0;
}

// `image` with its middle column repeated `columns` more times and its middle row `rows` more.
QImage stretched(const QImage& image, int columns, int rows)
{
    const int midX = image.width() / 2;
    const int midY = image.height() / 2;
    QImage out(image.width() + columns, image.height() + rows, image.format());
    out.setDevicePixelRatio(image.devicePixelRatio());
    for (int y = 0; y < out.height(); ++y) {
        const int sourceY = y < midY ? y : (y < midY + rows ? midY : y - rows);
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(sourceY));
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        std::copy(in, in + midX, row);
        std::fill(row + midX, row + midX + columns, in[midX]);
        std::copy(in + midX, in + image.width(), row + midX + columns);
    }
    return out;
}

} // namespace

ShadowCache::Shadow ShadowCache::atResolution(const Shadow& shadow, double ratio)
{
    const int width = int(std::lround(shadow.image.width() / shadow.scale * ratio));
    const int height = int(std::lround(shadow.image.height() / shadow.scale * ratio));
    QImage image = shadow.image.scaled(std::max(width, 1), std::max(height, 1),
                                       Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(ratio);
    return {image, shadow.offset, ratio};
}

ShadowCache::Shadow ShadowCache::renderStretched(const QPainterPath& path,
                                                 const Stretchable& stretchable,
                                                 const QColor& color, double radius, double ratio)
{
    const Blur b = blurFor(radius);
    const QSizeF size = path.boundingRect().size();
    const int columns = removableSpan(size.width(), stretchable.corners.width(), b, ratio);
    const int rows = removableSpan(size.height(), stretchable.corners.height(), b, ratio);
    if (columns == 0 && rows == 0)
        return atResolution(render(path, color, radius), ratio);
    const QSizeF small(size.width() - columns / ratio, size.height() - rows / ratio);
    Shadow shadow = atResolution(render(stretchable.outline(small), color, radius), ratio);
    shadow.image = stretched(shadow.image, columns, rows);
    return shadow;
}

ShadowCache::Shadow ShadowCache::render(const QPainterPath& path, const QColor& color,
                                        double radius)
{
    const auto [sigma, scale, margin] = blurFor(radius);
    const QRectF bounds = path.boundingRect();
    const int width = std::max(1, int(std::ceil((bounds.width() + 2 * margin) * scale)));
    const int height = std::max(1, int(std::ceil((bounds.height() + 2 * margin) * scale)));

    QImage mask(width, height, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        painter.translate(margin - bounds.left(), margin - bounds.top());
        painter.fillPath(path, Qt::black);
    }
    std::vector<float> alpha(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[std::size_t(y) * width + x] = float(qAlpha(row[x]));
    }
    blur(alpha, width, height, sigma * scale);

    const QRgb premultiplied = qPremultiply(color.rgba());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float a = alpha[std::size_t(y) * width + x] / 255.0f;
            row[x] = qRgba(int(qRed(premultiplied) * a), int(qGreen(premultiplied) * a),
                           int(qBlue(premultiplied) * a), int(qAlpha(premultiplied) * a));
        }
    }
    return {mask, QPointF(-margin, -margin), scale};
}

const ShadowCache::Shadow& ShadowCache::cached(const QPainterPath& path, const QColor& color,
                                               double radius, const Stretchable* stretchable,
                                               double ratio)
{
    const QByteArray key = keyFor(path, color, radius) + QByteArray::number(ratio);
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const Entry& e) { return e.key == key; });
    if (it == m_entries.end()) {
        m_entries.push_front({key, stretchable
                                       ? renderStretched(path, *stretchable, color, radius, ratio)
                                       : atResolution(render(path, color, radius), ratio)});
        if (m_entries.size() > capacity)
            m_entries.pop_back();
    } else if (it != m_entries.begin()) {
        m_entries.splice(m_entries.begin(), m_entries, it);
    }
    return m_entries.front().shadow;
}

void ShadowCache::paint(QPainter& painter, const QPainterPath& path, const QColor& color,
                        double radius, double offsetY, const Stretchable* stretchable)
{
    if (path.isEmpty() || color.alpha() == 0)
        return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const Shadow& shadow = cached(path, color, radius, stretchable, ratio);
    // Made at the device's resolution and placed on whole device pixels, the shadow is copied
    // without any transformation (a soft shadow has no edge that a fraction of a pixel moves).
    const QPointF topLeft = path.boundingRect().topLeft() + shadow.offset + QPointF(0, offsetY);
    const QTransform toDevice = painter.deviceTransform();
    const QPointF device = toDevice.map(topLeft);
    const QPointF snapped(std::round(device.x()), std::round(device.y()));
    painter.drawImage(toDevice.inverted().map(snapped), shadow.image);
}

} // namespace eavesly::detail
