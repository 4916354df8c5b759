#include "PointerEvents.h"

#include "Eavesly/x11/X11PointerEvents.h"
#include "Eavesly/x11/X11PointerState.h"

namespace eavesly {

namespace {

class NoPointerEvents final : public PointerEventSource {
public:
    std::optional<int> addListener(std::function<void()>, std::function<void()>) override
    {
        return std::nullopt;
    }
    void removeListener(int) override {}
};

} // namespace

PointerEventSource& PointerEventSource::system()
{
    if (!detail::X11PointerEvents::isAvailable()) {
        static NoPointerEvents none;
        return none;
    }
    static detail::X11PointerEvents events;
    return events;
}

PointerState& PointerState::system()
{
    static detail::X11PointerState state;
    return state;
}

} // namespace eavesly
