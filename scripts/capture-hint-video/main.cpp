// Draws the frames of the capture-hint clip: the pointer nears the pill at the top of a screen,
// the pill opens into the composer, "Call Anna" is typed and left there, and the pill closes
// with a pin in it. Usage: capture-hint-frames <frame folder> <font file>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr int width = 204;
constexpr int height = 144;
constexpr int fps = 30;
// At 30 frames a second this makes 177 frames, the last one drawn for t = 5.87.
constexpr double seconds = 5.9;

double clamp01(double x)
{
    return std::clamp(x, 0.0, 1.0);
}

// Ease in and out between two moments.
double phase(double t, double from, double to)
{
    // Clamping holds the result at 0 before the first moment and at 1 after the second, so callers
    // can multiply phases without testing the time. The moments must differ. A quarter of the way
    // through, the result is 0.0625 * 2.5 = 0.156.
    const double x = clamp01((t - from) / (to - from));
    return x * x * (3 - 2 * x);
}

double mix(double a, double b, double p)
{
    return a + (b - a) * p;
}

void drawPointer(QPainter& painter, QPointF tip)
{
    QPainterPath arrow;
    // The other points are offsets from the tip, so the tip is exactly where the pointer points.
    arrow.moveTo(tip);
    arrow.lineTo(tip + QPointF(0, 17));
    arrow.lineTo(tip + QPointF(4.5, 13));
    arrow.lineTo(tip + QPointF(8, 20));
    arrow.lineTo(tip + QPointF(10.5, 19));
    arrow.lineTo(tip + QPointF(7, 12));
    arrow.lineTo(tip + QPointF(12.5, 12));
    arrow.closeSubpath();
    painter.setPen(QPen(Qt::black, 1.2));
    painter.setBrush(Qt::white);
    painter.drawPath(arrow);
}

void drawPin(QPainter& painter, QPointF centre, double size, const QColor& colour)
{
    QPainterPath pin;
    // All measures scale with size. At 12 the head has a radius of 3.84 and sits 1.44 above the
    // centre, and the tail ends 5.4 below it.
    const double r = size * 0.32;
    pin.addEllipse(centre + QPointF(0, -size * 0.12), r, r);
    QPainterPath tail;
    tail.moveTo(centre + QPointF(-r * 0.8, -size * 0.02));
    tail.lineTo(centre + QPointF(0, size * 0.45));
    tail.lineTo(centre + QPointF(r * 0.8, -size * 0.02));
    tail.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(pin.united(tail));
    // The dot shows as a hole in the white pin, and blends into the black one on the button.
    painter.setBrush(Qt::black);
    painter.drawEllipse(centre + QPointF(0, -size * 0.12), r * 0.4, r * 0.4);
}

// Depends only on t and the font, with no state carried between frames, so any moment can be drawn
// alone. Layers are painted from back to front, the pointer last.
QImage frame(double t, const QFont& font)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(28, 30, 36));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // A window of some application fills the screen below the pill.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(44, 47, 56));
    painter.drawRoundedRect(QRectF(14, 40, width - 28, height - 52), 6, 6);
    painter.setBrush(QColor(64, 68, 80));
    for (int line = 0; line < 4; ++line)
        painter.drawRoundedRect(QRectF(26, 56 + line * 16, 90 + (line % 2) * 40, 6), 3, 3);

    // The product of an opening and a closing: 0 until 1.4, 1 from 2.0 to 4.1, and 0 again from
    // 4.6. Size, corners and contents all follow it, so they stay in step.
    const double open = phase(t, 1.4, 2.0) * (1 - phase(t, 4.1, 4.6));
    const QSizeF closedSize(64, 16);
    const QSizeF openSize(160, 74);
    const QSizeF size(mix(closedSize.width(), openSize.width(), open),
                      mix(closedSize.height(), openSize.height(), open));
    // Centred across and fixed to the top edge. Closed it spans x from 70 to 134, fully open from
    // 22 to 182.
    const QRectF pill((width - size.width()) / 2, 0, size.width(), size.height());
    painter.setBrush(Qt::black);
    painter.setPen(QPen(QColor(255, 255, 255, 40), 1));
    // The shape starts 8 pixels above the image, which cuts off the upper corners, so the pill
    // seems to hang from the screen's edge.
    painter.drawRoundedRect(pill.adjusted(0.5, -8, -0.5, -0.5), mix(8, 14, open), mix(8, 14, open));

    if (open > 0.6) {
        // The contents fade in over the last 40 percent of the opening and fade out the same way
        // on closing. At open = 0.8 they are half opaque.
        const double shown = clamp01((open - 0.6) / 0.4);
        painter.setOpacity(shown);
        painter.setFont(font);
        painter.setPen(QColor(240, 240, 240));
        const QString text = QStringLiteral("Call Anna");
        // One more letter every 0.12 seconds from 2.1: at 2.5 the quotient 3.33 gives "Cal". The
        // clamp covers the time before typing starts and after the ninth letter.
        const int typed = std::clamp(int((t - 2.1) / 0.12), 0, int(text.size()));
        const QRectF field = pill.adjusted(14, 14, -14, -36);
        painter.drawText(field, Qt::AlignLeft | Qt::AlignVCenter, text.left(typed));
        // The caret is on and off for a third of a second in turn, and goes away once the text is
        // complete.
        if (typed < text.size() && int(t * 3) % 2 == 0) {
            const double caret =
                field.left() + QFontMetricsF(font).horizontalAdvance(text.left(typed)) + 1;
            painter.drawLine(QPointF(caret, field.top() + 4), QPointF(caret, field.bottom() - 4));
        }
        // The leave button, pressed once the note is written.
        const bool pressed = t > 3.5 && t < 3.8;
        const QRectF button(pill.right() - 68, pill.bottom() - 28, 56, 18);
        painter.setPen(Qt::NoPen);
        painter.setBrush(pressed ? QColor(200, 200, 200) : Qt::white);
        painter.drawRoundedRect(button, 9, 9);
        drawPin(painter, button.center() - QPointF(16, 0), 11, Qt::black);
        painter.setPen(Qt::black);
        QFont small = font;
        small.setPixelSize(9);
        painter.setFont(small);
        painter.drawText(button.adjusted(22, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Leave"));
        // The painter is shared with the layers below, which would otherwise inherit the fade.
        painter.setOpacity(1);
    }

    // After the pill closes, a pin in it tells the note stays here.
    const double pinned = phase(t, 4.5, 5.0);
    if (pinned > 0) {
        painter.setOpacity(pinned);
        // The pin rises 6 pixels as it fades in and comes to rest at y = 8, the middle of the
        // closed pill's 16.
        drawPin(painter, QPointF(width / 2.0, 8 + (1 - pinned) * 6), 12, Qt::white);
        painter.setOpacity(1);
    }

    // The pointer comes up to the pill, waits there, goes to the button, and leaves.
    const QPointF start(170, 130);
    const QPointF atPill(width / 2.0 + 6, 10);
    // Measured from the pill's current corner, so it shifts while the pill closes. The last move
    // is complete at 4.6, when its end point no longer depends on this.
    const QPointF atButton(pill.right() - 40, pill.bottom() - 18);
    // Later moves replace earlier ones without a jump, since each begins where the one before has
    // already come to rest.
    QPointF tip = start + (atPill - start) * phase(t, 0.2, 1.4);
    if (t > 3.0)
        tip = atPill + (atButton - atPill) * phase(t, 3.0, 3.5);
    if (t > 3.8)
        tip = atButton + (QPointF(160, 120) - atButton) * phase(t, 3.8, 4.6);
    drawPointer(painter, tip);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    const int id = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[2]));
    // If the font cannot be loaded the id is -1 and the family list is empty, so "Sans" is used.
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0, QStringLiteral("Sans")));
    font.setPixelSize(14);
    const int frames = int(seconds * fps);
    for (int i = 0; i < frames; ++i) {
        // Three padded digits, frame-000.png to frame-176.png, keep the names in playing order
        // when sorted.
        const QString path = folder + QStringLiteral("/frame-%1.png").arg(i, 3, 10, QChar('0'));
        if (!frame(double(i) / fps, font).save(path))
            return 1;
    }
    return 0;
}
