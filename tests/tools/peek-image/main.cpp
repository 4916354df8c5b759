// Draws the illustration of a woken cue peeking out of the pill: a white cue with two dark eyes
// hanging below the black pill, on a transparent ground, 128 x 128 points at twice the
// resolution. Other parts read its brightness as a mask (the menu-bar glyph cuts its eye holes
// at 38.5 % and 60.5 % of the width, 53.5 % of the height), so the picture keeps to white, greys
// and black, with the eyes exactly there.

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

constexpr int pixels = 256;

// A fraction of the picture's side, in pixels.
constexpr qreal at(qreal fraction)
{
    return fraction * pixels;
}

void drawCue(QPainter& painter)
{
    // The body: a card with a round chin, its top tucked under the pill.
    const QRectF body(at(0.225), at(0.06), at(0.54), at(0.80));
    QPainterPath shape;
    shape.addRoundedRect(body, at(0.22), at(0.22));
    QLinearGradient shading(body.topLeft(), body.bottomLeft());
    shading.setColorAt(0.0, QColor(255, 255, 255));
    shading.setColorAt(0.7, QColor(246, 246, 246));
    shading.setColorAt(1.0, QColor(226, 226, 226));
    painter.fillPath(shape, shading);

    // A folded corner, the mark of a note.
    QPainterPath fold;
    fold.moveTo(body.right() - at(0.13), body.bottom() - at(0.02));
    fold.quadTo(body.right() - at(0.02), body.bottom() - at(0.06), body.right() - at(0.02),
                body.bottom() - at(0.17));
    fold.quadTo(body.right() - at(0.09), body.bottom() - at(0.09), body.right() - at(0.13),
                body.bottom() - at(0.02));
    painter.fillPath(fold, QColor(205, 205, 205));

    // The eyes, wide open.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(12, 12, 12));
    for (qreal x : {0.385, 0.605})
        painter.drawEllipse(QPointF(at(x), at(0.535)), at(0.05), at(0.055));

    // A small smile.
    QPen smile(QColor(40, 40, 40), at(0.018), Qt::SolidLine, Qt::RoundCap);
    painter.setPen(smile);
    painter.setBrush(Qt::NoBrush);
    QPainterPath mouth;
    mouth.moveTo(at(0.455), at(0.645));
    mouth.quadTo(at(0.495), at(0.685), at(0.535), at(0.645));
    painter.drawPath(mouth);
}

void drawWakeMarks(QPainter& painter)
{
    // Two short strokes beside the head: it has just woken.
    QPen mark(QColor(235, 235, 235), at(0.022), Qt::SolidLine, Qt::RoundCap);
    painter.setPen(mark);
    painter.drawLine(QPointF(at(0.83), at(0.33)), QPointF(at(0.91), at(0.27)));
    painter.drawLine(QPointF(at(0.84), at(0.44)), QPointF(at(0.93), at(0.43)));
    painter.drawLine(QPointF(at(0.17), at(0.33)), QPointF(at(0.09), at(0.27)));
}

void drawPill(QPainter& painter)
{
    // The pill's lower edge across the top: black, rounded at the bottom corners.
    QPainterPath pill;
    const QRectF band(at(0.04), -at(0.2), at(0.92), at(0.36));
    pill.addRoundedRect(band, at(0.12), at(0.12));
    painter.fillPath(pill, Qt::black);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pinwell-peek-image OUTPUT.png\n");
        return 2;
    }
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawCue(painter);
        drawWakeMarks(painter);
        drawPill(painter);
    }
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "pinwell-peek-image: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
