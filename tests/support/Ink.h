#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QWidget>

namespace pinwell::test {

// `widget` painted over opaque black, as the program's dark surfaces show it, one image pixel a
// widget pixel. Its painters run in the application's direction, as on the screen (painting into
// an image on its own would give them no direction at all).
inline QImage paintedOnBlack(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setLayoutDirection(QGuiApplication::layoutDirection());
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The smallest rectangle around the pixels inside `area` (the whole image when empty) that are
// brighter than `threshold` in any channel: the ink of light text on black. Empty when none is.
inline QRect inkBounds(const QImage& image, QRect area = {}, int threshold = 60)
{
    area = area.isEmpty() ? image.rect() : area.intersected(image.rect());
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) > threshold || qGreen(p) > threshold || qBlue(p) > threshold)
                ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

// The whole application runs in `direction` while the object lives, as it does in Arabic (Qt's own
// Arabic translation turns it right to left), and with it every painter and every new widget.
class ApplicationDirection {
public:
    explicit ApplicationDirection(Qt::LayoutDirection direction)
    {
        QGuiApplication::setLayoutDirection(direction);
    }
    ~ApplicationDirection() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }
    ApplicationDirection(const ApplicationDirection&) = delete;
    ApplicationDirection& operator=(const ApplicationDirection&) = delete;
};

} // namespace pinwell::test
