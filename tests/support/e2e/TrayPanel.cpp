/*
 * Finds a process's tray icon by walking the X window tree breadth first, from the root to the
 * panel and then from the panel to the icon's window. Both searches share one bounded walk and
 * differ only in the test they hand it. Nothing is kept between calls, so a caller can ask again
 * until an answer appears.
 */
#include "support/e2e/TrayPanel.h"

#include "support/e2e/XConnection.h"

#include <QList>
#include <functional>

namespace pinwell::e2e {

namespace {

constexpr int windowLimit = 5000;

std::optional<xcb_window_t> findBelow(const XConnection& x, xcb_window_t top,
                                      const std::function<bool(xcb_window_t)>& matches)
{
    QList<xcb_window_t> queue = x.children(top);
    // A window counts when it is taken from the queue, so at most 5000 are tested however many
    // still wait. `top` itself is not tested.
    for (int visited = 0; !queue.isEmpty() && visited < windowLimit; ++visited) {
        const xcb_window_t window = queue.takeFirst();
        if (matches(window))
            return window;
        queue.append(x.children(window));
    }
    return std::nullopt;
}

} // namespace

std::optional<xcb_window_t> trayPanel(const XConnection& x)
{
    return findBelow(x, x.root(), [&x](xcb_window_t window) {
        return x.windowClass(window) == "trayer" && x.title(window) == QStringLiteral("panel");
    });
}

std::optional<xcb_window_t> trayIconWindowOf(const XConnection& x, qint64 pid)
{
    const std::optional<xcb_window_t> panel = trayPanel(x);
    if (!panel)
        return std::nullopt;
    return findBelow(x, *panel, [&x, pid](xcb_window_t window) {
        // A window without the property gives an empty optional, which equals no number and so
        // cannot match.
        return x.cardinal(window, "_NET_WM_PID") == quint32(pid) && x.isViewable(window);
    });
}

std::optional<QRect> trayIconOf(const XConnection& x, qint64 pid)
{
    const std::optional<xcb_window_t> panel = trayPanel(x);
    const std::optional<xcb_window_t> icon = trayIconWindowOf(x, pid);
    if (!panel || !icon)
        return std::nullopt;
    // trayer grows the panel after an icon docks and then moves the icon into it: until the
    // icon sits inside the panel, a click at its place would miss.
    const std::optional<QRect> area = x.rootGeometry(*icon);
    const std::optional<QRect> panelArea = x.rootGeometry(*panel);
    if (!area || !panelArea || area->width() < 2 || area->height() < 2 ||
        !panelArea->contains(*area))
        return std::nullopt;
    return area;
}

} // namespace pinwell::e2e
