#include "Backdrop.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace demo {

Backdrop::Backdrop(QScreen* screen)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setGeometry(screen->geometry());
}

void Backdrop::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, width(), height());
    sky.setColorAt(0, QColor(214, 224, 236));
    sky.setColorAt(1, QColor(176, 192, 214));
    p.fillRect(rect(), sky);

    // An application window below the surface.
    const QRectF window(width() * 0.18, height() * 0.12, width() * 0.64, height() * 0.7);
    QPainterPath frame;
    frame.addRoundedRect(window, 10, 10);
    p.fillPath(frame.translated(0, 6), QColor(0, 0, 0, 28));
    p.fillPath(frame, QColor(250, 250, 251));
    p.setClipPath(frame);
    p.fillRect(QRectF(window.topLeft(), QSizeF(window.width(), 38)), QColor(236, 238, 242));
    p.setPen(Qt::NoPen);
    int i = 0;
    for (QColor c : {QColor(255, 95, 86), QColor(255, 189, 46), QColor(39, 201, 63)}) {
        p.setBrush(c);
        p.drawEllipse(QPointF(window.left() + 20 + 20 * i++, window.top() + 19), 6, 6);
    }
    p.setBrush(QColor(214, 218, 226));
    const double left = window.left() + 48;
    double y = window.top() + 80;
    for (double w : {0.55, 0.8, 0.72, 0.76, 0.4, 0.0, 0.68, 0.81, 0.6, 0.74, 0.3}) {
        if (w > 0)
            p.drawRoundedRect(QRectF(left, y, (window.width() - 96) * w, 12), 6, 6);
        y += 30;
    }
}

} // namespace demo
