#pragma once

#include "SettledCapture.h"
#include "support/e2e/PrivateDesktop.h"
#include "support/e2e/ScreenCapture.h"
#include "support/e2e/XConnection.h"

#include <QDir>
#include <QImage>
#include <QList>
#include <QRect>
#include <cstdlib>
#include <functional>

// The program's pills on a private desktop, for the journeys that look at them.
namespace pinwell::e2e {

// A window of the program and where it is on the screen.
struct PillWindow {
    xcb_window_t window = XCB_NONE;
    QRect frame;
};

// The viewable windows of process `pid`, searched two levels deep (a window manager puts
// managed windows into frames of its own).
inline QList<PillWindow> windowsOfProcess(const XConnection& x, qint64 pid)
{
    QList<PillWindow> found;
    std::function<void(xcb_window_t, int)> visit = [&](xcb_window_t window, int depth) {
        for (xcb_window_t child : x.children(window)) {
            if (x.cardinal(child, "_NET_WM_PID") == quint32(pid) && x.isViewable(child)) {
                if (auto geometry = x.rootGeometry(child))
                    found.append({child, *geometry});
            } else if (depth < 2) {
                visit(child, depth + 1);
            }
        }
    };
    visit(x.root(), 0);
    return found;
}

inline QList<QRect> windowsOf(const XConnection& x, qint64 pid)
{
    QList<QRect> frames;
    for (const PillWindow& w : windowsOfProcess(x, pid))
        frames << w.frame;
    return frames;
}

// The windows of `pid` that touch the top edge of one of `monitors` (the whole screen when none
// is given), centred on it, left to right.
inline QList<PillWindow> pillWindowsOf(const XConnection& x, qint64 pid, QList<QRect> monitors = {})
{
    if (monitors.isEmpty())
        monitors << QRect(QPoint(0, 0), x.screenSize());
    QList<PillWindow> pills;
    for (const PillWindow& w : windowsOfProcess(x, pid))
        for (const QRect& monitor : monitors)
            if (w.frame.top() == monitor.top() &&
                std::abs(w.frame.center().x() - monitor.center().x()) <= 2)
                pills << w;
    std::sort(pills.begin(), pills.end(),
              [](const PillWindow& a, const PillWindow& b) { return a.frame.x() < b.frame.x(); });
    return pills;
}

inline QList<QRect> pillsOf(const XConnection& x, qint64 pid, QList<QRect> monitors = {})
{
    QList<QRect> frames;
    for (const PillWindow& w : pillWindowsOf(x, pid, monitors))
        frames << w.frame;
    return frames;
}

// The program's windows that hang from the bottom edge of the screen, centred on it.
inline QList<QRect> bottomPillsOf(const XConnection& x, qint64 pid)
{
    const QSize screen = x.screenSize();
    QList<QRect> pills;
    for (const QRect& frame : windowsOf(x, pid))
        if (frame.bottom() == screen.height() - 1 &&
            std::abs(frame.center().x() - screen.width() / 2) <= 2)
            pills << frame;
    return pills;
}

// Whether anything white is in a capture: the peek's face is the only white at the top centre.
inline bool showsWhite(const QImage& capture)
{
    for (int y = 0; y < capture.height(); ++y)
        for (int x = 0; x < capture.width(); ++x) {
            const QRgb p = capture.pixel(x, y);
            if (qRed(p) > 235 && qGreen(p) > 235 && qBlue(p) > 235)
                return true;
        }
    return false;
}

// A light desktop background, so that the black pill stands out in captures.
inline void paintDesktop(const XConnection& x)
{
    const quint32 grey = 0x8a9bb0;
    xcb_change_window_attributes(x.get(), x.root(), XCB_CW_BACK_PIXEL, &grey);
    xcb_clear_area(x.get(), 0, x.root(), 0, 0, 0, 0);
    x.sync();
}

} // namespace pinwell::e2e
