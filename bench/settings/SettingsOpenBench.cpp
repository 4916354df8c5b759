#include "e2e/AppShellFixtures.h"
#include "support/e2e/PillDesktop.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace pinwell::e2e;

// Opening the settings window for the first time in the real program on a private desktop, from
// the tray menu's "Settings…" as a person does: the time from the menu item's activation to the
// window being shown on the screen, and to its first frame (the General page drawn). Each
// iteration starts a fresh program, so every opening builds the window and its first page.

namespace {

struct Program {
    PrivateDesktop desktop;
    ServiceProcess* pinwell = nullptr;
    std::optional<AtspiNode> application;
    std::optional<QRect> icon;

    bool start()
    {
        if (!desktop.start())
            return false;
        writeFinishedOnboarding(desktop.home());
        pinwell = &desktop.launchPinwell();
        icon = waitFor<QRect>([&] { return desktop.trayIcon(pinwell->pid()); });
        application = desktop.accessibility().waitForApplication(pinwell->pid());
        return icon && application;
    }

    // The program's viewable top-level window titled "Pinwell Settings", if there is one.
    xcb_window_t settingsWindow()
    {
        std::function<xcb_window_t(xcb_window_t, int)> visit = [&](xcb_window_t parent,
                                                                   int depth) -> xcb_window_t {
            for (xcb_window_t child : desktop.x().children(parent)) {
                if (desktop.x().isViewable(child) &&
                    desktop.x().title(child) == QStringLiteral("Pinwell Settings") &&
                    desktop.x().cardinal(child, "_NET_WM_PID") == quint32(pinwell->pid()))
                    return child;
                if (depth < 1)
                    if (const xcb_window_t found = visit(child, depth + 1))
                        return found;
            }
            return XCB_NONE;
        };
        return visit(desktop.x().root(), 0);
    }
};

} // namespace

static void BM_SettingsWindowOpens(benchmark::State& state)
{
    std::vector<double> shown, drawn;
    for (auto _ : state) {
        state.PauseTiming();
        Program program;
        if (!program.start()) {
            state.SkipWithError("the program did not come up");
            return;
        }
        program.desktop.input().click(program.icon->center(), MouseButton::right);
        const auto item = program.application->waitFor("menu item", "Settings…");
        if (!item) {
            state.SkipWithError("the tray menu has no Settings…");
            return;
        }
        QThread::msleep(200);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        if (!item->press()) {
            state.SkipWithError("Settings… could not be pressed");
            return;
        }
        xcb_window_t window = XCB_NONE;
        while (window == XCB_NONE && clock.elapsed() < 5000) {
            window = program.settingsWindow();
            if (window == XCB_NONE)
                QThread::usleep(500);
        }
        if (window == XCB_NONE) {
            state.SkipWithError("the settings window did not appear");
            return;
        }
        shown.push_back(double(clock.nsecsElapsed()) / 1e6);
        FrameCounter frames(program.desktop.x(), window);
        // The window may already be drawn when the counter starts; then the next frame is a
        // repaint, and the time to being shown is the better figure.
        while (frames.frames() == 0 && clock.elapsed() < 2000) {
            frames.poll();
            if (frames.frames() == 0)
                QThread::usleep(500);
        }
        drawn.push_back(double(clock.nsecsElapsed()) / 1e6);
        state.SetIterationTime(drawn.back() / 1e3);
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["shown_ms_median"] = median(shown);
    state.counters["shown_ms_max"] = *std::max_element(shown.begin(), shown.end());
    state.counters["first_frame_ms_median"] = median(drawn);
    state.counters["first_frame_ms_max"] = *std::max_element(drawn.begin(), drawn.end());
}
BENCHMARK(BM_SettingsWindowOpens)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
