#include "NotchPointerMonitor.h"

#include "Eavesly/detail/Seconds.h"

#include <QMetaObject>

namespace eavesly {

NotchPointerMonitor::NotchPointerMonitor(PointerEventSource& events, PointerState& pointer,
                                         pinwell::platform::Clock& clock)
    : m_events(events), m_pointer(pointer), m_clock(clock), m_taskContext(new QObject)
{
}

NotchPointerMonitor::~NotchPointerMonitor()
{
    stop();
}

void NotchPointerMonitor::start(double sampleInterval, std::function<void(Point)> onMove,
                                std::function<void(Point)> onClick)
{
    if (isRunning())
        return;
    auto sampling = std::make_shared<Sampling>();
    sampling->interval = sampleInterval;
    sampling->onMove = std::move(onMove);
    std::weak_ptr<Sampling> weak = sampling;
    auto token = m_events.addListener(
        [this, weak] {
            if (auto s = weak.lock())
                handleMove(*s);
        },
        [this, onClick] { handlePress(onClick); });
    if (!token)
        return;
    m_tokens.push_back(*token);
    m_sampling = std::move(sampling);
}

void NotchPointerMonitor::stop()
{
    for (int token : m_tokens)
        m_events.removeListener(token);
    m_tokens.clear();
    m_sampling.reset();
}

void NotchPointerMonitor::handleMove(Sampling& sampling)
{
    const double now = detail::toSeconds(m_clock.monotonic());
    const double since = sampling.lastSample ? now - *sampling.lastSample : 0;
    if (!sampling.lastSample || !(sampling.interval > since)) {
        report(sampling, now);
        return;
    }
    if (sampling.trailing && sampling.trailing->isActive())
        return;
    if (!sampling.trailing) {
        sampling.trailing = m_clock.makeTimer();
        sampling.trailing->setSingleShot(true);
        Sampling* s = &sampling;
        sampling.trailing->onTimeout = [this, s] {
            report(*s, detail::toSeconds(m_clock.monotonic()));
        };
    }
    sampling.trailing->start(detail::toMilliseconds(sampling.interval - since));
}

void NotchPointerMonitor::report(Sampling& sampling, double now)
{
    if (sampling.trailing)
        sampling.trailing->stop();
    sampling.lastSample = now;
    const Point p = m_pointer.location();
    if (sampling.interval == 0) {
        if (sampling.onMove)
            sampling.onMove(p);
        return;
    }
    post([onMove = sampling.onMove, p] {
        if (onMove)
            onMove(p);
    });
}

void NotchPointerMonitor::handlePress(const std::function<void(Point)>& onClick)
{
    const Point p = m_pointer.location();
    post([onClick, p] {
        if (onClick)
            onClick(p);
    });
}

void NotchPointerMonitor::post(std::function<void()> task)
{
    QMetaObject::invokeMethod(m_taskContext.get(), std::move(task), Qt::QueuedConnection);
}

} // namespace eavesly
