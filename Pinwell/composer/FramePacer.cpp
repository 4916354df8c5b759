/*
 * Drives frame callbacks from a platform timer and folds repeated requests for queued work into a
 * single run.
 */
#include "Pinwell/composer/FramePacer.h"

#include <QPointer>

namespace pinwell {

void FramePacer::start(std::function<void()> frame)
{
    m_running = true;
    m_began = m_clock.monotonic();
    frame();
    // The first frame may itself call stop(), and then no timer may be created.
    if (!m_running)
        return;
    m_timer = m_clock.makeTimer();
    m_timer->onTimeout = std::move(frame);
    m_timer->start(std::chrono::milliseconds(16));
}

void FramePacer::stop()
{
    m_running = false;
    if (m_timer)
        m_timer->stop();
    m_timer.reset();
}

double FramePacer::elapsedSeconds() const
{
    return std::chrono::duration<double>(m_clock.monotonic() - m_began).count();
}

void queueOnce(QObject* owner, bool& queued, std::function<void()> work)
{
    if (std::exchange(queued, true))
        return;
    QPointer<QObject> guard(owner);
    QMetaObject::invokeMethod(
        owner,
        [guard, &queued, work = std::move(work)] {
            // When the owner is gone, `queued` is gone with it and must not be written.
            if (!guard)
                return;
            queued = false;
            work();
        },
        Qt::QueuedConnection);
}

} // namespace pinwell
