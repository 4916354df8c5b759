#include "support/e2e/Waiting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>
#include <algorithm>

namespace pinwell::e2e {

double patience()
{
    QFile loadAverage(QStringLiteral("/proc/loadavg"));
    if (!loadAverage.open(QIODevice::ReadOnly))
        return 1;
    bool read = false;
    const double load =
        QString::fromLatin1(loadAverage.readLine()).section(' ', 0, 0).toDouble(&read);
    const int processors = std::max(1, QThread::idealThreadCount());
    return read ? std::clamp(load / processors, 1.0, 6.0) : 1.0;
}

std::chrono::milliseconds patient(std::chrono::milliseconds deadline)
{
    return std::chrono::milliseconds(qint64(double(deadline.count()) * patience()));
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline)
{
    constexpr int pollMilliseconds = 20;
    const qint64 patientDeadline = patient(deadline).count();
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > patientDeadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, pollMilliseconds);
        QThread::msleep(pollMilliseconds);
    }
    return true;
}

} // namespace pinwell::e2e
