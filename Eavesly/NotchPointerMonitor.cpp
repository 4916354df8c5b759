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
    // The last reported move of this start; none, so the first move is always reported.
    auto lastSample = std::make_shared<std::optional<double>>();
    auto token = m_events.addListener([this, lastSample, sampleInterval,
                                       onMove] { handleMove(lastSample, sampleInterval, onMove); },
                                      [this, onClick] { handlePress(onClick); });
    if (token)
        m_tokens.push_back(*token);
}

void NotchPointerMonitor::stop()
{
    for (int token : m_tokens)
        m_events.removeListener(token);
    m_tokens.clear();
}

void NotchPointerMonitor::handleMove(const std::shared_ptr<std::optional<double>>& lastSample,
                                     double sampleInterval,
                                     const std::function<void(Point)>& onMove)
{
    const double now = detail::toSeconds(m_clock.monotonic());
    if (*lastSample && sampleInterval > now - **lastSample)
        return;
    *lastSample = now;
    const Point p = m_pointer.location();
    if (sampleInterval == 0) {
        if (onMove)
            onMove(p);
        return;
    }
    post([onMove, p] {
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
