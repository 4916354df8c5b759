#pragma once

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSizeF>
#include <memory>
#include <optional>

class QPainter;
class QSvgRenderer;

namespace pinwell {

// A monochrome glyph whose shape is all that counts: it is drawn in whatever colour the place
// that shows it uses (its alpha is kept, its own colours are replaced by the tint). Drawings are
// rendered at the target's device pixel ratio, so a vector glyph stays crisp at 1x and 2x.
class TemplateImage {
public:
    // Nothing when the data is no valid SVG drawing.
    static std::optional<TemplateImage> fromSvg(const QByteArray& svg);
    // Reads the file (or resource) and decodes it as SVG; nothing when it is missing or invalid.
    static std::optional<TemplateImage> fromSvgFile(const QString& path);
    // A raster mask; nothing for a null image.
    static std::optional<TemplateImage> fromImage(const QImage& image);
    // A raster mask whose coverage is the image's brightness: white and light parts are drawn,
    // black and transparent parts are left out. Nothing for a null image.
    static std::optional<TemplateImage> fromLuminance(const QImage& image);

    // The drawing's own size (the SVG view box, or the image size in device-independent pixels).
    QSizeF naturalSize() const;

    // Draws the glyph stretched into `target`, tinted.
    void paint(QPainter& painter, const QRectF& target, const QColor& tint) const;
    // The glyph tinted, `size` device-independent pixels at the given device pixel ratio.
    QPixmap pixmap(const QSize& size, qreal devicePixelRatio, const QColor& tint) const;
    // The shape alone (alpha mask, white), `pixels` in size.
    QImage mask(const QSize& pixels) const;
    // An icon that draws the glyph in `tint` at any size, dimmed in the disabled mode; for menus
    // and the tray.
    QIcon icon(const QColor& tint) const;

private:
    struct Drawn;

    std::shared_ptr<QSvgRenderer> m_svg;
    QImage m_image;
    // The pixmaps drawn last, shared by the copies of this image: a glyph painted again at the
    // same size and tint is not rendered again.
    std::shared_ptr<Drawn> m_drawn;
};

} // namespace pinwell
