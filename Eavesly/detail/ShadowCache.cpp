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

ShadowCache::Shadow ShadowCache::render(const QPainterPath& path, const QColor& color,
                                        double radius)
{
    const double sigma = std::max(radius, 0.0) / 2;
    const double scale = sigma > workingDeviation ? workingDeviation / sigma : 1.0;
    const double margin = std::ceil(3 * sigma) + 1;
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

void ShadowCache::paint(QPainter& painter, const QPainterPath& path, const QColor& color,
                        double radius, double offsetY)
{
    if (path.isEmpty() || color.alpha() == 0)
        return;
    const QByteArray key = keyFor(path, color, radius);
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const Entry& e) { return e.key == key; });
    if (it == m_entries.end()) {
        m_entries.push_front({key, render(path, color, radius)});
        if (m_entries.size() > capacity)
            m_entries.pop_back();
    } else if (it != m_entries.begin()) {
        m_entries.splice(m_entries.begin(), m_entries, it);
    }
    const Shadow& shadow = m_entries.front().shadow;
    const QPointF topLeft = path.boundingRect().topLeft() + shadow.offset + QPointF(0, offsetY);
    const QSizeF size(shadow.image.width() / shadow.scale, shadow.image.height() / shadow.scale);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(topLeft, size), shadow.image);
    painter.restore();
}

} // namespace eavesly::detail
