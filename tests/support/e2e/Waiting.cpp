#include "support/e2e/Waiting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <mutex>

namespace pinwell::e2e {

namespace {

constexpr double mostPatience = 6;
// How quickly the count of runnable tasks is forgotten: a few seconds, so that a wait follows a
// burst of load (a compiler, a browser and the journeys beside this one starting) long before
// the minute's load average has caught up with it.
constexpr double runnableMemorySeconds = 3;

std::optional<MachineLoad> readMachineLoad()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // "1.05 0.70 0.62 3/412 12345": the averages, then runnable and all tasks.
    const QStringList fields = QString::fromLatin1(file.readLine()).split(u' ');
    bool average = false;
    bool runnable = false;
    MachineLoad load;
    load.minuteAverage = fields.value(0).toDouble(&average);
    load.runnable = fields.value(3).section(u'/', 0, 0).toDouble(&runnable) - 1;
    if (!average || !runnable)
        return std::nullopt;
    return load;
}

// The runnable count, smoothed over the last seconds of this process's readings.
double recentRunnable(double runnable)
{
    static std::mutex guard;
    static QElapsedTimer sinceLast;
    static double smoothed = 0;
    const std::lock_guard lock(guard);
    const double seconds = sinceLast.isValid() ? double(sinceLast.restart()) / 1000 : INFINITY;
    if (!sinceLast.isValid())
        sinceLast.start();
    smoothed += (1 - std::exp(-seconds / runnableMemorySeconds)) * (runnable - smoothed);
    return smoothed;
}

// Started as the process starts: CTest runs each journey in a process of its own.
const QElapsedTimer sinceStart = [] {
    QElapsedTimer timer;
    timer.start();
    return timer;
}();

// Whether the time CTest gives this journey is nearly up: then its waits end at once, so that
// the journey fails on the wait it was in, with its own message and the program's log, instead
// of being ended by CTest's timeout without a word. The last tenth (at least 20 s) is left for
// ending the program and the desktop.
bool outOfTime()
{
    static const qint64 budget = [] {
        bool read = false;
        const qint64 seconds = qEnvironmentVariableIntValue("PINWELL_TEST_TIMEOUT", &read);
        return read && seconds > 0 ? 1000 * (seconds - std::max<qint64>(20, seconds / 10)) : -1;
    }();
    if (budget < 0 || sinceStart.elapsed() < budget)
        return false;
    static bool told = false;
    if (!told) {
        told = true;
        ADD_FAILURE() << "the journey is out of time: its waits end now, before the test's "
                         "timeout of "
                      << qEnvironmentVariable("PINWELL_TEST_TIMEOUT").toStdString() << " s";
    }
    return true;
}

std::function<std::optional<MachineLoad>()>& loadReader()
{
    static std::function<std::optional<MachineLoad>()> read = readMachineLoad;
    return read;
}

} // namespace

void readLoadWith(std::function<std::optional<MachineLoad>()> read)
{
    loadReader() = read ? std::move(read) : readMachineLoad;
}

double patience()
{
    const std::optional<MachineLoad> load = loadReader()();
    if (!load)
        return 1;
    const double busy = std::max(load->minuteAverage, recentRunnable(load->runnable));
    const int processors = std::max(1, QThread::idealThreadCount());
    return std::clamp(busy / processors, 1.0, mostPatience);
}

std::chrono::milliseconds patient(std::chrono::milliseconds deadline)
{
    return std::chrono::milliseconds(qint64(double(deadline.count()) * patience()));
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline)
{
    constexpr int pollMilliseconds = 20;
    QElapsedTimer timer;
    timer.start();
    // The time the wait has taken so far, each stretch of it shrunk by the patience the machine
    // asked for while it passed.
    double waited = 0;
    qint64 looked = 0;
    while (!condition()) {
        const qint64 now = timer.elapsed();
        waited += double(now - looked) / patience();
        looked = now;
        if (waited > double(deadline.count()) || outOfTime())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, pollMilliseconds);
        QThread::msleep(pollMilliseconds);
    }
    return true;
}

} // namespace pinwell::e2e
