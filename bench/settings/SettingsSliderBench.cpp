#include "e2e/AppShellFixtures.h"
#include "support/e2e/PillDesktop.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace pinwell::e2e;

// The "Closing delay" slider of the Notch page dragged across its track in the real program, one
// pixel per pointer move, as a person drags it. Each step sets the delay, which the pill applies
// at once, and repaints the slider and its value. Measured from outside: the time from each
// pointer move to the settings window's next frame (what a stall of the main thread would
// lengthen), the CPU time the program spends per step (what the step costs, apart from how busy
// the machine is), and how many times the settings file changed during the drag.

namespace {

struct SettingsOnDesktop {
    PrivateDesktop desktop;
    ServiceProcess* pinwell = nullptr;
    std::optional<AtspiNode> application;
    QRect slider;
    xcb_window_t window = XCB_NONE;

    bool start()
    {
        if (!desktop.start())
            return false;
        writeFinishedOnboarding(desktop.home());
        pinwell = &desktop.launchPinwell();
        const auto icon = waitFor<QRect>([&] { return desktop.trayIcon(pinwell->pid()); });
        application = desktop.accessibility().waitForApplication(pinwell->pid());
        if (!icon || !application)
            return false;
        desktop.input().click(icon->center(), MouseButton::right);
        const auto settings = application->waitFor("menu item", "Settings…");
        if (!settings || !settings->press())
            return false;
        const auto notch = application->waitFor({}, "Notch settings");
        if (!notch || !notch->press())
            return false;
        const auto closing = application->waitFor("slider", "Closing delay");
        if (!closing || !closing->screenExtents())
            return false;
        // The delays sit low on the page: scroll them into view.
        const auto title = application->waitFor({}, "How Pinwell appears");
        if (!title || !title->screenExtents())
            return false;
        const QPoint page = title->screenExtents()->center();
        for (int i = 0; i < 10 && closing->screenExtents()->bottom() > 1000; ++i) {
            desktop.input().scroll(page, -5);
            QThread::msleep(100);
        }
        slider = *closing->screenExtents();
        window = settingsWindow();
        QThread::msleep(300);
        return window != XCB_NONE && slider.width() > 100 && slider.bottom() < 1080;
    }

    // The program's window that holds the slider.
    xcb_window_t settingsWindow()
    {
        std::function<xcb_window_t(xcb_window_t, int)> visit = [&](xcb_window_t parent,
                                                                   int depth) -> xcb_window_t {
            for (xcb_window_t child : desktop.x().children(parent)) {
                const auto frame = desktop.x().rootGeometry(child);
                if (desktop.x().cardinal(child, "_NET_WM_PID") == quint32(pinwell->pid()) &&
                    desktop.x().isViewable(child) && frame && frame->contains(slider))
                    return child;
                if (depth < 2)
                    if (const xcb_window_t found = visit(child, depth + 1))
                        return found;
            }
            return XCB_NONE;
        };
        return visit(desktop.x().root(), 0);
    }

    qint64 settingsFileStamp() const
    {
        return QFileInfo(desktop.home().settingsFile()).lastModified().toMSecsSinceEpoch() * 1000 +
               QFileInfo(desktop.home().settingsFile()).size();
    }
};

} // namespace

static void BM_SettingsSliderDrag(benchmark::State& state)
{
    SettingsOnDesktop settings;
    if (!settings.start()) {
        state.SkipWithError("the settings window's Notch page did not come up");
        return;
    }
    FrameCounter frames(settings.desktop.x(), settings.window);
    XInput& input = settings.desktop.input();
    const int y = settings.slider.center().y();
    const int left = settings.slider.left() + 12;
    const int right = settings.slider.right() - 12;
    std::vector<double> latencies;
    int fileChanges = 0;
    int missed = 0;
    std::vector<double> writingSteps, quietSteps;
    double dragSeconds = 0;
    double programCpu = 0;
    for (auto _ : state) {
        input.movePointer({left, y}, 1);
        input.press(MouseButton::left);
        frames.waitUntilStill();
        QElapsedTimer drag;
        drag.start();
        const ProcessUsage before = processUsage(settings.pinwell->pid());
        qint64 stamp = settings.settingsFileStamp();
        for (int x = left + 1; x <= right; ++x) {
            frames.reset();
            QElapsedTimer step;
            step.start();
            input.movePointer({x, y}, 1);
            // Polled every half millisecond: the harness's waits look only every 20.
            bool drawn = false;
            while (!drawn && step.elapsed() < 500) {
                frames.poll();
                drawn = frames.frames() > 0;
                if (!drawn)
                    QThread::usleep(500);
            }
            if (drawn)
                latencies.push_back(double(step.nsecsElapsed()) / 1e6);
            else
                ++missed;
            const qint64 now = settings.settingsFileStamp();
            if (now != stamp)
                ++fileChanges;
            // Steps during which the file was written, apart: does the write stall a frame?
            if (drawn)
                (now != stamp ? writingSteps : quietSteps)
                    .push_back(double(step.nsecsElapsed()) / 1e6);
            stamp = now;
        }
        programCpu +=
            processUsage(settings.pinwell->pid()).cpuMilliseconds - before.cpuMilliseconds;
        dragSeconds += double(drag.nsecsElapsed()) / 1e9;
        input.release(MouseButton::left);
        state.SetIterationTime(double(drag.nsecsElapsed()) / 1e9);
    }
    if (latencies.empty()) {
        state.SkipWithError("no step reached the screen");
        return;
    }
    std::sort(latencies.begin(), latencies.end());
    double sum = 0;
    for (double l : latencies)
        sum += l;
    const auto longest = [](const std::vector<double>& steps) {
        return steps.empty() ? 0 : *std::max_element(steps.begin(), steps.end());
    };
    state.counters["step_to_frame_ms_max_while_writing"] = longest(writingSteps);
    state.counters["step_to_frame_ms_max_without_writing"] = longest(quietSteps);
    state.counters["steps"] = double(latencies.size() + std::size_t(missed));
    state.counters["steps_without_frame"] = missed;
    state.counters["step_to_frame_ms_mean"] = sum / double(latencies.size());
    state.counters["step_to_frame_ms_p95"] = latencies[latencies.size() * 95 / 100];
    state.counters["step_to_frame_ms_max"] = latencies.back();
    state.counters["program_cpu_ms_per_step"] =
        programCpu / double(latencies.size() + std::size_t(missed));
    state.counters["file_writes_per_s"] = double(fileChanges) / dragSeconds;
}
BENCHMARK(BM_SettingsSliderDrag)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
