/*
 * Finds the pill windows on a private desktop and measures what they cost in frames, CPU time and
 * thread wake-ups. Window searches walk the X window tree and repeat until positions settle. A
 * backdrop of one colour lets a capture be reduced to the rectangle painted over it. The frame
 * counter takes in damage events only when polled, so its totals are as old as the last poll.
 */
#include "support/e2e/PillDesktop.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <xcb/damage.h>

namespace pinwell::e2e {

// The desktop owns the process, so the reference must not outlive it.
ServiceProcess& launchNotchDemo(PrivateDesktop& desktop, const QStringList& arguments)
{
    return desktop.launch(QStringLiteral("notch-demo"), QStringLiteral(NOTCH_DEMO_BINARY),
                          arguments);
}

namespace {

// Does not look inside a match. With depth 2 the search reaches three levels below the root.
void collectPills(const XConnection& x, xcb_window_t window, int depth, QList<xcb_window_t>& found)
{
    for (const xcb_window_t child : x.children(window)) {
        if (x.windowClass(child).toLower() == "notch-demo" && x.isViewable(child))
            found.append(child);
        else if (depth > 0)
            collectPills(x, child, depth - 1, found);
    }
}

} // namespace

QList<xcb_window_t> pillWindows(const XConnection& x)
{
    QList<xcb_window_t> found;
    // A window manager puts each client in a frame of its own.
    collectPills(x, x.root(), 2, found);
    std::sort(found.begin(), found.end(), [&](xcb_window_t a, xcb_window_t b) {
        // A window that has gone since the search has no geometry and sorts as if at x 0.
        return x.rootGeometry(a).value_or(QRect()).x() < x.rootGeometry(b).value_or(QRect()).x();
    });
    return found;
}

QList<xcb_window_t> waitForPills(const XConnection& x, int count)
{
    QList<xcb_window_t> pills;
    QList<QRect> last;
    int still = 0;
    waitUntil([&] {
        pills = pillWindows(x);
        QList<QRect> now;
        for (const xcb_window_t w : pills)
            now.append(x.rootGeometry(w).value_or(QRect()));
        // The first look that finds pills gives 0, so five more with equal geometry must follow; a
        // pill that moves, appears or goes restarts the count.
        still = now == last ? still + 1 : 0;
        last = now;
        return pills.size() == count && still >= 5;
    });
    return pills.size() == count ? pills : QList<xcb_window_t>();
}

SolidBackdrop::SolidBackdrop(const XConnection& x, QRgb colour) : m_x(x), m_colour(colour)
{
    m_window = xcb_generate_id(x.get());
    // The values must follow the order of the mask bits: back pixel, then override-redirect, which
    // keeps a window manager from framing the backdrop. The mask drops the alpha byte.
    const uint32_t values[] = {colour & 0xFFFFFF, 1};
    xcb_create_window(x.get(), XCB_COPY_FROM_PARENT, m_window, x.root(), 0, 0,
                      uint16_t(x.screenSize().width()), uint16_t(x.screenSize().height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(x.get(), m_window);
    const uint32_t below = XCB_STACK_MODE_BELOW;
    xcb_configure_window(x.get(), m_window, XCB_CONFIG_WINDOW_STACK_MODE, &below);
    x.sync();
}

SolidBackdrop::~SolidBackdrop()
{
    xcb_destroy_window(m_x.get(), m_window);
    m_x.sync();
}

QRect paintedArea(const QImage& capture, QRgb backdrop, int tolerance)
{
    QRect area;
    for (int y = 0; y < capture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(capture.constScanLine(y));
        for (int x = 0; x < capture.width(); ++x) {
            const QRgb p = row[x];
            // With tolerance 2 and a backdrop red of 100, a red of 102 still passes as backdrop
            // and 103 counts as painted.
            if (std::abs(qRed(p) - qRed(backdrop)) > tolerance ||
                std::abs(qGreen(p) - qGreen(backdrop)) > tolerance ||
                std::abs(qBlue(p) - qBlue(backdrop)) > tolerance)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

FrameCounter::FrameCounter(const XConnection& x, xcb_window_t window) : m_x(x)
{
    const auto* extension = xcb_get_extension_data(x.get(), &xcb_damage_id);
    // Without the extension m_firstEvent stays -1, which no event type equals, so the count stays
    // 0.
    if (!extension || !extension->present)
        return;
    m_firstEvent = extension->first_event;
    // The extension requires this version exchange before other requests; the reply itself is not
    // needed.
    std::free(
        xcb_damage_query_version_reply(x.get(), xcb_damage_query_version(x.get(), 1, 1), nullptr));
    m_damage = xcb_generate_id(x.get());
    xcb_damage_create(x.get(), m_damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    x.sync();
}

FrameCounter::~FrameCounter()
{
    if (m_damage)
        xcb_damage_destroy(m_x.get(), m_damage);
    m_x.sync();
}

void FrameCounter::poll()
{
    m_x.sync();
    // The rectangles of one flush carry the same server time; each flush counts once.
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_x.get())) {
        // The top bit only marks events sent by another client, so it is masked off before
        // comparing.
        if ((event->response_type & ~0x80) == m_firstEvent + XCB_DAMAGE_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            const QRect r(notify->area.x, notify->area.y, notify->area.width, notify->area.height);
            m_area |= r;
            if (r.width() * r.height() > m_largest.width() * m_largest.height())
                m_largest = r;
            // Times 500, 500, 516 make two frames. The zero test counts the first event after a
            // reset even if its time equals the last one seen.
            if (m_frames == 0 || notify->timestamp != m_lastTime)
                ++m_frames;
            m_lastTime = notify->timestamp;
        }
        std::free(event);
    }
}

bool FrameCounter::waitUntilStill()
{
    return waitUntil([this] {
        // Frames already queued on entry are counted by the first poll, which then costs another
        // round.
        const int before = m_frames;
        QThread::msleep(100);
        poll();
        return m_frames == before;
    });
}

void FrameCounter::reset()
{
    // Takes in the events already reported, so that they do not count towards the next
    // measurement.
    poll();
    m_frames = 0;
    m_area = {};
    m_largest = {};
}

ProcessUsage processUsage(qint64 pid)
{
    ProcessUsage usage;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    // A thread that ends during the walk fails to open and is skipped; a process that has gone
    // gives zeros.
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The scheduler's own count, in nanoseconds (the tick-based counts in stat are 10 ms
        // coarse, longer than a frame).
        QFile schedstat(tasks.filePath(task + "/schedstat"));
        if (schedstat.open(QIODevice::ReadOnly))
            usage.cpuMilliseconds += schedstat.readAll().split(' ').value(0).toDouble() / 1e6;
        QFile status(tasks.filePath(task + "/status"));
        if (status.open(QIODevice::ReadOnly)) {
            // Counts of 12 voluntary and 3 involuntary switches give the thread 15.
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("voluntary_ctxt_switches") ||
                    line.startsWith("nonvoluntary_ctxt_switches"))
                    usage.threadWakeUps[task] +=
                        line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
            usage.wakeUps += usage.threadWakeUps.value(task);
        }
    }
    return usage;
}

} // namespace pinwell::e2e
