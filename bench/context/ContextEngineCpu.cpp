// context-engine-cpu [--seconds N] [--browser | --chromium | --file-manager NAME [--files N]]
// Runs the context engine on the X display with the real clock and no application switching
// (a file manager in front, polled every second; or a browser, polled every 0.75 s) and prints
// the process's CPU time over the run as a share of one core. With --chromium the browser is
// Debian's Chromium showing a real page, read through the accessibility bus (run inside
// scripts/test-harness): the browser's own CPU is measured over the same time with the engine
// reading it and, just before and just after, with the engine stopped. With --file-manager
// (thunar, in its list view; thunar-icons; caja; nemo; pcmanfm) that file manager shows a folder
// of N files (5000) with nothing selected, then all of them (Ctrl+A), then one alone (Down):
// for each, the time of one read of its window, and the CPU of the engine and of the file
// manager (alone and with the engine polling).

#include "ChromiumScene.h"
#include "EngineScene.h"
#include "FileManagerScene.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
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

// The engine running for `seconds`: its CPU seconds, those of the application it reads
// (`applicationCpu` gives them so far) and the reads it published.
struct EngineRun {
    double engineCpu = 0;
    double applicationCpu = 0;
    int reads = 0;
};

template <typename Scene>
EngineRun runEngine(QCoreApplication& app, Scene& scene, int seconds,
                    const std::function<double()>& applicationCpu)
{
    scene.engine().start();
    const int startObservations = scene.observations;
    const double applicationStart = applicationCpu();
    const double startCpu = processCpuSeconds();
    runFor(app, seconds);
    return {processCpuSeconds() - startCpu, applicationCpu() - applicationStart,
            scene.observations - startObservations};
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

    const EngineRun run =
        runEngine(app, scene, seconds, [&scene] { return scene.browserCpuSeconds(); });
    const bool pageRead = scene.pageRead;

    scene.engine().stop();
    browserAlone();
    std::printf("{\"application\":\"chromium\",\"seconds\":%d,\"reads\":%d,\"pageRead\":%s,"
                "\"engineCpuPercentOfOneCore\":%.4f,\"browserCpuPercentWithEngine\":%.4f,"
                "\"browserCpuPercentWithoutEngine\":%.4f}\n",
                seconds, run.reads, pageRead ? "true" : "false", 100.0 * run.engineCpu / seconds,
                100.0 * run.applicationCpu / seconds, 100.0 * browserIdle / (2.0 * seconds));
    return 0;
}

// One phase of the file manager's run: reads timed one after another with the engine stopped,
// the file manager's CPU over `seconds` alone, then the engine's and the file manager's over
// `seconds` with the engine polling.
void measureSelection(QCoreApplication& app, FileManagerScene& scene, const char* phase, int files,
                      int seconds)
{
    using pinwell::FileManagerSelectionState;
    scene.engine().stop();
    QList<double> times;
    FileManagerSelectionState state = FileManagerSelectionState::unavailable;
    for (int i = 0; i < 21; ++i) {
        QElapsedTimer timer;
        timer.start();
        const auto read = pinwell::test::await(scene.reader().readFrontWindow());
        times.append(double(timer.nsecsElapsed()) / 1e6);
        state = read.selectionState();
    }
    std::sort(times.begin(), times.end());
    const double aloneStart = scene.fileManagerCpuSeconds();
    runFor(app, seconds);
    const double fileManagerAlone = scene.fileManagerCpuSeconds() - aloneStart;
    const EngineRun run =
        runEngine(app, scene, seconds, [&scene] { return scene.fileManagerCpuSeconds(); });
    std::printf("{\"fileManager\":\"%s\",\"files\":%d,\"selected\":\"%s\","
                "\"selection\":\"%s\",\"readMedianMs\":%.2f,\"readMaxMs\":%.2f,"
                "\"seconds\":%d,\"reads\":%d,\"engineCpuPercentOfOneCore\":%.4f,"
                "\"fileManagerCpuPercentOfOneCore\":%.4f,"
                "\"fileManagerCpuPercentWithoutEngine\":%.4f}\n",
                qPrintable(scene.description().name), files, phase,
                qPrintable(pinwell::rawValue(state)), times.at(times.size() / 2), times.last(),
                seconds, run.reads, 100.0 * run.engineCpu / seconds,
                100.0 * run.applicationCpu / seconds, 100.0 * fileManagerAlone / seconds);
    std::fflush(stdout);
}

int measureFileManager(QCoreApplication& app, int seconds, const QString& name, int files)
{
    const auto manager = FileManagerScene::manager(name);
    if (!manager) {
        std::fputs("context-engine-cpu: --file-manager thunar, thunar-icons, caja, nemo or "
                   "pcmanfm\n",
                   stderr);
        return 1;
    }
    FileManagerScene scene(pinwell::platform::Clock::system(), *manager, files);
    if (!scene.start()) {
        std::fputs("context-engine-cpu: the file manager did not start, or its folder was never "
                   "read (run inside scripts/test-harness)\n",
                   stderr);
        return 1;
    }
    const auto selected = [&scene] { return scene.last.fileManagerSelectionState; };
    constexpr auto patience = std::chrono::seconds(15);
    scene.waitFor([&] { return selected() == pinwell::FileManagerSelectionState::none; }, patience);
    measureSelection(app, scene, "none", files, seconds);
    scene.press(QStringLiteral("ctrl+a"));
    scene.waitFor([&] { return selected() == pinwell::FileManagerSelectionState::multiple; },
                  patience);
    measureSelection(app, scene, "all", files, seconds);
    scene.press(QStringLiteral("Down"));
    scene.waitFor([&] { return selected() == pinwell::FileManagerSelectionState::single; },
                  patience);
    measureSelection(app, scene, "one", files, seconds);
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
    const qsizetype fileManager = arguments.indexOf(QStringLiteral("--file-manager"));
    if (fileManager > 0 && fileManager + 1 < arguments.size()) {
        const qsizetype filesAt = arguments.indexOf(QStringLiteral("--files"));
        const int files = filesAt > 0 && filesAt + 1 < arguments.size()
                              ? std::clamp(arguments.at(filesAt + 1).toInt(), 0, 100000)
                              : 5000;
        return measureFileManager(app, seconds, arguments.at(fileManager + 1), files);
    }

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
