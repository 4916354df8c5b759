#include "NotchHoverGate.h"

#include "Eavesly/detail/Seconds.h"

namespace eavesly {

using detail::toMilliseconds;

NotchHoverGate::NotchHoverGate(double open, double grace, pinwell::platform::Clock& clock)
    : openDelay(open), cancelGrace(grace), m_clock(clock)
{
}

NotchHoverGate::~NotchHoverGate() = default;

void NotchHoverGate::pointerEntered()
{
    m_cancelTask.reset();
    if (m_openTask)
        return;
    m_openTask = m_clock.makeTimer();
    m_openTask->setSingleShot(true);
    m_openTask->onTimeout = [this] {
        m_openTask.reset();
        if (auto open = onOpen)
            open();
    };
    m_openTask->start(toMilliseconds(openDelay));
}

void NotchHoverGate::pointerExited()
{
    if (!m_openTask || m_cancelTask)
        return;
    m_cancelTask = m_clock.makeTimer();
    m_cancelTask->setSingleShot(true);
    m_cancelTask->onTimeout = [this] {
        m_openTask.reset();
        m_cancelTask.reset();
    };
    m_cancelTask->start(toMilliseconds(cancelGrace));
}

void NotchHoverGate::cancelImmediately()
{
    m_openTask.reset();
    m_cancelTask.reset();
}

} // namespace eavesly
