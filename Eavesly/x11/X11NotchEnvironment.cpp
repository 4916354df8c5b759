/*
 * Builds a presenter's platform services once, in a private struct, and lends them out as raw
 * pointers that stay owned here. Three factories ask whether Qt runs on X11; off it, two give a
 * substitute and the full-screen one gives null. The constructor installs the reduce-motion source
 * and the destructor puts the replaced one back, so nested environments must end in reverse order.
 */
#include "X11NotchEnvironment.h"

#include "Eavesly/detail/DesktopReduceMotion.h"
#include "Eavesly/x11/QtScreenProvider.h"
#include "Eavesly/x11/X11Compositing.h"
#include "Eavesly/x11/X11FullScreenWindows.h"
#include "Eavesly/x11/X11PointerEvents.h"
#include "Eavesly/x11/X11PointerState.h"

namespace eavesly {

namespace {

class NoPointerEvents final : public PointerEventSource {
public:
    std::optional<int> addListener(std::function<void()>, std::function<void()>) override
    {
        // The same answer X11PointerEvents gives when it cannot listen, so callers have one
        // failure to handle.
        return std::nullopt;
    }
    void removeListener(int) override {}
};

// Off X (the offscreen platform) a window's translucency costs nothing to show.
class AlwaysCompositing final : public Compositing {
public:
    bool isActive() const override { return true; }
};

std::unique_ptr<Compositing> makeCompositing()
{
    if (!detail::X11PointerEvents::isAvailable())
        return std::make_unique<AlwaysCompositing>();
    return std::make_unique<detail::X11Compositing>();
}

std::unique_ptr<FullScreenWindows> makeFullScreenWindows()
{
    if (!detail::X11PointerEvents::isAvailable())
        return nullptr;
    return std::make_unique<detail::X11FullScreenWindows>();
}

std::unique_ptr<PointerEventSource> makePointerEvents()
{
    if (!detail::X11PointerEvents::isAvailable())
        return std::make_unique<NoPointerEvents>();
    return std::make_unique<detail::X11PointerEvents>();
}

} // namespace

struct X11NotchEnvironment::Backends {
    // Must stay above `pointer`, which keeps a reference to it: members are built in this order
    // and destroyed in reverse.
    detail::QtScreenProvider screens;
    std::unique_ptr<PointerEventSource> pointerEvents = makePointerEvents();
    detail::X11PointerState pointer{screens};
    std::unique_ptr<Compositing> compositing = makeCompositing();
    std::unique_ptr<FullScreenWindows> fullScreenWindows = makeFullScreenWindows();
    detail::DesktopReduceMotion reduceMotion;
    ReduceMotionSource* replacedReduceMotion = nullptr;
};

X11NotchEnvironment::X11NotchEnvironment() : d(std::make_unique<Backends>())
{
    d->replacedReduceMotion = setReduceMotionSource(&d->reduceMotion);
}

X11NotchEnvironment::~X11NotchEnvironment()
{
    // Runs before `d` is destroyed, so the installed source does not outlive the object it points
    // to.
    setReduceMotionSource(d->replacedReduceMotion);
}

ScreenProvider& X11NotchEnvironment::screens()
{
    return d->screens;
}

NotchEnvironment X11NotchEnvironment::environment(pinwell::platform::Clock& clock)
{
    return {&d->screens,
            &clock,
            d->pointerEvents.get(),
            &d->pointer,
            d->compositing.get(),
            d->fullScreenWindows.get()};
}

} // namespace eavesly
