#pragma once

#include "Eavesly/Geometry.h"
#include "Eavesly/PointerEvents.h"
#include "Platform/Clock.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace eavesly {

// Reports where the pointer is when it moves, at most once per sample interval, and where every
// left-button press happens, everywhere on the display. A move thinned out is never the last
// word: when the interval ends, the position the pointer then has is reported. Callbacks run on
// the main thread.
class NotchPointerMonitor {
public:
    NotchPointerMonitor(PointerEventSource& events, PointerState& pointer,
                        pinwell::platform::Clock& clock);
    ~NotchPointerMonitor();

    bool isRunning() const { return !m_tokens.empty(); }

    // With an interval of 0 every move is reported before the event handler returns; otherwise
    // reports come from a task started by the handler. Presses are never thinned out and always
    // come from such a task. Does nothing while running.
    void start(double sampleInterval, std::function<void(Point)> onMove,
               std::function<void(Point)> onClick);
    void stop();

private:
    struct Sampling {
        double interval = 0;
        std::function<void(Point)> onMove;
        // The last reported move of this start; none, so the first move is always reported.
        std::optional<double> lastSample;
        // Reports the position at the end of the interval after a thinned-out move.
        std::unique_ptr<pinwell::platform::Timer> trailing;
    };
    void handleMove(Sampling& sampling);
    void report(Sampling& sampling, double now);
    void handlePress(const std::function<void(Point)>& onClick);
    void post(std::function<void()> task);

    PointerEventSource& m_events;
    PointerState& m_pointer;
    pinwell::platform::Clock& m_clock;
    std::vector<int> m_tokens;
    std::shared_ptr<Sampling> m_sampling;
    // Tasks posted to the event loop are dropped when the monitor goes.
    std::unique_ptr<QObject> m_taskContext;
};

} // namespace eavesly
