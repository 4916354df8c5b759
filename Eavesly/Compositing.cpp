#include "Compositing.h"

#include "Eavesly/x11/X11Compositing.h"
#include "Eavesly/x11/X11PointerEvents.h"

namespace eavesly {

namespace {

// Off X (the offscreen platform) a window's translucency costs nothing to show.
class AlwaysCompositing final : public Compositing {
public:
    bool isActive() const override { return true; }
};

} // namespace

Compositing& Compositing::system()
{
    if (!detail::X11PointerEvents::isAvailable()) {
        static AlwaysCompositing always;
        return always;
    }
    static detail::X11Compositing x11;
    return x11;
}

} // namespace eavesly
