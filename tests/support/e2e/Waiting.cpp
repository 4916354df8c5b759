#include "support/e2e/Waiting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace pinwell::e2e {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline)
{
    constexpr int pollMilliseconds = 20;
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > deadline.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, pollMilliseconds);
        QThread::msleep(pollMilliseconds);
    }
    return true;
}

} // namespace pinwell::e2e
