#pragma once

#include "Eavesly/PointerEvents.h"

#include <map>

namespace eavesly {

// A pointer moved and pressed by a test: listeners are called synchronously, as the platform's
// event handlers would be.
class FakePointer final : public PointerEventSource, public PointerState {
public:
    std::optional<int> addListener(std::function<void()> onMove,
                                   std::function<void()> onLeftPress) override;
    void removeListener(int token) override;

    Point location() const override { return position; }
    bool isLeftButtonDown() const override { return leftButtonDown; }
    bool dragOffersFileURL() const override { return dragHasFiles; }

    void moveTo(Point p);
    void press(Point p);
    int listenerCount() const { return int(m_listeners.size()); }

    Point position;
    bool leftButtonDown = false;
    bool dragHasFiles = false;
    bool available = true; // false: the platform offers no pointer events

private:
    struct Listener {
        std::function<void()> onMove;
        std::function<void()> onLeftPress;
    };
    std::map<int, Listener> m_listeners;
    int m_next = 1;
};

} // namespace eavesly
