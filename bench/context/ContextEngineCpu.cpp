// context-engine-cpu [--seconds N] [--browser | --chromium]
// Runs the context engine on the X display with the real clock and no application switching
// (a file manager in front, polled every second; or a browser, polled every 0.75 s) and prints
// the process's CPU time over the run as a share of one core. With --chromium the browser is
// Debian's Chromium showing a real page, read through the accessibility bus (run inside
// scripts/test-harness): the browser's own CPU is measured over the same time with the engine
// reading it and, just before and just after, with the engine stopped.

#include "ChromiumScene.h"
#include "EngineScene.h"

#include <QTimer>
#include <cstdio>
#include <ctime>

namespace {

double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void runFor(QCoreApplication& app, int seconds)
{
    QTimer::singleShot(std::chrono::seconds(seconds), &app, &QCoreApplication::quit);
    app.exec();
}

int measureChromium(QCoreApplication& app, int seconds)
{
    ChromiumScene scene(pinwell::platform::Clock::system());
    if (!scene.start()) {
        std::fputs("context-engine-cpu: Chromium did not start, or its page was never read "
                   "(run inside scripts/test-harness)\n",
                   stderr);
        return 1;
    }
    // The browser alone, before and after the engine's run, so that its settling after the
    // page loaded counts on both sides.
    scene.engine().stop();
    double browserIdle = 0;
    const auto browserAlone = [&] {
        const double start = scene.browserCpuSeconds();
        runFor(app, seconds);
        browserIdle += scene.browserCpuSeconds() - start;
    };
    browserAlone();

    scene.engine().start();
    const int startObservations = scene.observations;
    const double browserStart = scene.browserCpuSeconds();
    const double startCpu = processCpuSeconds();
    runFor(app, seconds);
    const double cpu = processCpuSeconds() - startCpu;
    const double browserCpu = scene.browserCpuSeconds() - browserStart;
    const int reads = scene.observations - startObservations;
    const bool pageRead = scene.pageRead;

    scene.engine().stop();
    browserAlone();
    std::printf("{\"application\":\"chromium\",\"seconds\":%d,\"reads\":%d,\"pageRead\":%s,"
                "\"engineCpuPercentOfOneCore\":%.4f,\"browserCpuPercentWithEngine\":%.4f,"
                "\"browserCpuPercentWithoutEngine\":%.4f}\n",
                seconds, reads, pageRead ? "true" : "false", 100.0 * cpu / seconds,
                100.0 * browserCpu / seconds, 100.0 * browserIdle / (2.0 * seconds));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    int seconds = 60;
    const qsizetype at = arguments.indexOf(QStringLiteral("--seconds"));
    if (at > 0 && at + 1 < arguments.size())
        seconds = std::clamp(arguments.at(at + 1).toInt(), 1, 3600);
    const bool browser = arguments.contains(QStringLiteral("--browser"));
    if (arguments.contains(QStringLiteral("--chromium")))
        return measureChromium(app, seconds);

    EngineScene scene(pinwell::platform::Clock::system());
    if (!scene.isReady() || !(browser ? scene.showBrowser() : scene.showFileManager())) {
        std::fputs("context-engine-cpu: needs an X display (run inside scripts/test-harness)\n",
                   stderr);
        return 1;
    }
    const int startObservations = scene.observations;
    const double startCpu = processCpuSeconds();
    QTimer::singleShot(std::chrono::seconds(seconds), &app, &QCoreApplication::quit);
    app.exec();
    const double cpu = processCpuSeconds() - startCpu;
    std::printf("{\"application\":\"%s\",\"seconds\":%d,\"polls\":%d,\"cpuSeconds\":%.4f,"
                "\"cpuPercentOfOneCore\":%.4f}\n",
                browser ? "browser" : "fileManager", seconds,
                scene.observations - startObservations, cpu, 100.0 * cpu / seconds);
    return 0;
}
