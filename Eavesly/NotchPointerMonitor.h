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
// left-button press happens, everywhere on the display. Callbacks run on the main thread.
class NotchPointerMonitor {
public:
    NotchPointerMonitor(PointerEventSource& events, PointerState& pointer,
                        pinwell::platform::Clock& clock = pinwell::platform::Clock::system());
    ~NotchPointerMonitor();

    bool isRunning() const { return !m_tokens.empty(); }

    // With an interval of 0 every move is reported before the event handler returns; otherwise
    // reports come from a task started by the handler. Presses are never thinned out and always
    // come from such a task. Does nothing while running.
    void start(double sampleInterval, std::function<void(Point)> onMove,
               std::function<void(Point)> onClick);
    void stop();

private:
    void handleMove(const std::shared_ptr<std::optional<double>>& lastSample, double sampleInterval,
                    const std::function<void(Point)>& onMove);
    void handlePress(const std::function<void(Point)>& onClick);
    void post(std::function<void()> task);

    PointerEventSource& m_events;
    PointerState& m_pointer;
    pinwell::platform::Clock& m_clock;
    std::vector<int> m_tokens;
    // Tasks posted to the event loop are dropped when the monitor goes.
    std::unique_ptr<QObject> m_taskContext;
};

} // namespace eavesly
