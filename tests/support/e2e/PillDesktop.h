#pragma once

#include "support/e2e/PrivateDesktop.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>
#include <xcb/xcb.h>

namespace pinwell::e2e {

// The pill on a private desktop: the notch-demo program (one pill at the top centre of every
// display, with pulsing bars in the collapsed pill) and what a test needs to look at it.
ServiceProcess& launchNotchDemo(PrivateDesktop& desktop, const QStringList& arguments = {});

// The pill windows on the desktop (managed or not), left to right.
QList<xcb_window_t> pillWindows(const XConnection& x);
// Waits until `count` pill windows are mapped and have kept still for a moment.
QList<xcb_window_t> waitForPills(const XConnection& x, int count = 1);

// A plain colour over the whole screen, below every other window: whatever differs from it in a
// capture was drawn by some window.
class SolidBackdrop {
public:
    SolidBackdrop(const XConnection& x, QRgb colour);
    ~SolidBackdrop();
    QRgb colour() const { return m_colour; }

private:
    const XConnection& m_x;
    QRgb m_colour;
    xcb_window_t m_window = XCB_NONE;
};

// The smallest rectangle (in the capture's coordinates) that holds every pixel farther than
// `tolerance` (per channel) from `backdrop`; empty when there is none.
QRect paintedArea(const QImage& capture, QRgb backdrop, int tolerance = 0);

// Counts the frames a window presents: the X server reports every change of its pixels
// (XDamage), whether Qt flushes a small rectangle or the whole window.
class FrameCounter {
public:
    FrameCounter(const XConnection& x, xcb_window_t window);
    ~FrameCounter();
    // Reads what the server reported so far; the frames and the area they covered.
    void poll();
    int frames() const { return m_frames; }
    QRect damagedArea() const { return m_area; }
    QRect largestFrame() const { return m_largest; }
    void reset();
    // Waits until no frame has come for a tenth of a second.
    bool waitUntilStill();

private:
    const XConnection& m_x;
    uint32_t m_damage = 0;
    int m_firstEvent = -1;
    int m_frames = 0;
    uint32_t m_lastTime = 0;
    QRect m_area;
    QRect m_largest;
};

// CPU time (user and system) the process `pid` has used so far, in milliseconds, and how often
// its threads were woken (voluntary and involuntary context switches).
struct ProcessUsage {
    double cpuMilliseconds = 0;
    qint64 wakeUps = 0;
    QHash<QString, qint64> threadWakeUps; // by thread id

    // The wake-ups since `earlier` of the threads that run now: a thread that ended since takes
    // its count with it.
    qint64 wakeUpsSince(const ProcessUsage& earlier) const
    {
        qint64 woken = 0;
        for (auto it = threadWakeUps.cbegin(); it != threadWakeUps.cend(); ++it)
            woken += it.value() - earlier.threadWakeUps.value(it.key(), 0);
        return woken;
    }
};
ProcessUsage processUsage(qint64 pid);

} // namespace pinwell::e2e
