/*
 * Takes only the shape from an SVG or a bitmap and colours it with whatever tint is asked for. The
 * factories fill either m_svg or m_image and create the shared store m_drawn. mask renders the
 * shape in white at an exact pixel size, and pixmap tints it and keeps the result in m_drawn. Both
 * paint and the icon engine go through pixmap, so a glyph drawn repeatedly in one size and tint is
 * rendered once while it stays in the store.
 */
#include "Pinwell/ui-kit/TemplateImage.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace pinwell {

struct TemplateImage::Drawn {
    // Sizes and tints are few in practice; a glyph drawn in more ways starts again.
    static constexpr qsizetype capacity = 16;
    QHash<std::pair<quint64, QRgb>, QPixmap> pixmaps; // (width << 32 | height, tint)
};

namespace {

// 1,048,576 bytes; fromSvgFile turns down a larger file before reading it.
constexpr qint64 maxSvgBytes = 1 << 20;

// Lets a QIcon render the template at each size it is asked for. The on/off state is ignored; of
// the modes, only Disabled changes the look.
class TemplateIconEngine final : public QIconEngine {
public:
    TemplateIconEngine(TemplateImage image, QColor tint) : m_image(std::move(image)), m_tint(tint)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        m_image.paint(*painter, rect, tintFor(mode));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        return m_image.pixmap(size, scale, tintFor(mode));
    }

    // Any size can be rendered, so the requested one is reported as it is.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new TemplateIconEngine(m_image, m_tint); }
    QString key() const override { return QStringLiteral("pinwell-template"); }

private:
    QColor tintFor(QIcon::Mode mode) const
    {
        QColor tint = m_tint;
        // Scales the tint's own alpha, so a translucent tint stays in proportion: 0.5 becomes
        // 0.21.
        if (mode == QIcon::Disabled)
            tint.setAlphaF(tint.alphaF() * 0.42f);
        return tint;
    }

    TemplateImage m_image;
    QColor m_tint;
};

// Device pixels per unit of the painter: the ratio of the device actually painted on (a widget
// rendered into an image paints on the image), times any scaling of the painter itself.
qreal deviceScale(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device =
        engine && engine->paintDevice() ? engine->paintDevice() : painter.device();
    const qreal ratio = device ? device->devicePixelRatioF() : 1.0;
    // The determinant is the factor for areas, so its root is the factor for lengths: doubling
    // both axes gives 4, hence 2. A rotation gives 1, abs covers mirroring, and a collapsed
    // transform counts as 1.
    const qreal scale = std::sqrt(std::abs(painter.worldTransform().determinant()));
    return ratio * (scale > 0 ? scale : 1.0);
}

} // namespace

std::optional<TemplateImage> TemplateImage::fromSvg(const QByteArray& svg)
{
    auto renderer = std::make_shared<QSvgRenderer>(svg);
    if (!renderer->isValid())
        return std::nullopt;
    // The drawing fills whatever rectangle it is given; keeping its proportions is up to the size
    // the caller asks for.
    renderer->setAspectRatioMode(Qt::IgnoreAspectRatio);
    TemplateImage image;
    image.m_svg = std::move(renderer);
    image.m_drawn = std::make_shared<Drawn>();
    return image;
}

std::optional<TemplateImage> TemplateImage::fromSvgFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxSvgBytes)
        return std::nullopt;
    return fromSvg(file.readAll());
}

std::optional<TemplateImage> TemplateImage::fromImage(const QImage& source)
{
    if (source.isNull())
        return std::nullopt;
    TemplateImage image;
    image.m_image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.m_drawn = std::make_shared<Drawn>();
    return image;
}

std::optional<TemplateImage> TemplateImage::fromLuminance(const QImage& source)
{
    if (source.isNull())
        return std::nullopt;
    QImage mask = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < mask.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < mask.width(); ++x) {
            // Premultiplied, so a transparent pixel has no brightness.
            const QRgb p = line[x];
            // The weights add up to 1, so opaque white gives 255 and black 0; opaque pure red
            // gives 0.2126 * 255, rounded to 54.
            const int alpha =
                qBound(0, qRound(0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p)), 255);
            // Premultiplied white at that alpha: no channel may exceed alpha in this format.
            line[x] = qRgba(alpha, alpha, alpha, alpha);
        }
    }
    return fromImage(mask);
}

QSizeF TemplateImage::naturalSize() const
{
    // An SVG reports its view box, a bitmap its size in logical units: 48 pixels at a ratio of 2
    // count as 24.
    if (m_svg)
        return m_svg->viewBoxF().size();
    return QSizeF(m_image.size()) / m_image.devicePixelRatio();
}

QImage TemplateImage::mask(const QSize& pixels) const
{
    // At least 1 x 1, since a painter cannot draw on an empty image.
    QImage result(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (m_svg)
        m_svg->render(&painter, QRectF(QPointF(0, 0), QSizeF(result.size())));
    else
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(result.size())), m_image);
    // SourceIn keeps the alpha already drawn and replaces the colour, so the source's own colours
    // vanish and its soft edges remain.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), Qt::white);
    return result;
}

QPixmap TemplateImage::pixmap(const QSize& size, qreal devicePixelRatio, const QColor& tint) const
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // 16 x 16 at a ratio of 1.5 is rendered as 24 x 24 pixels.
    const QSize pixels(std::max(1, int(std::lround(size.width() * ratio))),
                       std::max(1, int(std::lround(size.height() * ratio))));
    // Width fills the upper 32 bits and height the lower, so 24 x 16 and 16 x 24 have different
    // keys.
    const std::pair key(quint64(pixels.width()) << 32 | quint64(pixels.height()), tint.rgba());
    if (m_drawn) {
        const auto found = m_drawn->pixmaps.constFind(key);
        // The ratio is not in the key: 32 units at ratio 1 and 16 at ratio 2 both need 32 pixels.
        // A pixmap with another ratio is not reused, and the insert below replaces it.
        if (found != m_drawn->pixmaps.cend() && found->devicePixelRatio() == ratio)
            return *found;
    }
    QImage image = mask(pixels);
    {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // The tint's alpha is multiplied by the mask's, so a translucent tint gives a translucent
        // glyph.
        painter.fillRect(image.rect(), tint);
    }
    QPixmap result = QPixmap::fromImage(std::move(image));
    result.setDevicePixelRatio(ratio);
    if (m_drawn) {
        // With 16 pixmaps held, the whole store is emptied before the next goes in; no order of
        // use is tracked.
        if (m_drawn->pixmaps.size() >= Drawn::capacity)
            m_drawn->pixmaps.clear();
        m_drawn->pixmaps.insert(key, result);
    }
    return result;
}

void TemplateImage::paint(QPainter& painter, const QRectF& target, const QColor& tint) const
{
    if (target.isEmpty())
        return;
    // Rendered at the device's resolution, so the glyph stays sharp on dense screens and under a
    // scaled painter.
    const QPixmap drawn = pixmap(target.size().toSize(), deviceScale(painter), tint);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The source rectangle is in the pixmap's own pixels. Stretching it to the target makes up for
    // the rounding above, where a width of 10.4 was rendered as 10.
    painter.drawPixmap(target, drawn, QRectF(drawn.rect()));
    painter.restore();
}

QIcon TemplateImage::icon(const QColor& tint) const
{
    // The QIcon takes ownership of the engine, which holds its own TemplateImage and so does not
    // depend on this object staying alive.
    return QIcon(new TemplateIconEngine(*this, tint));
}

} // namespace pinwell
