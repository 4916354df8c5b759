#include "NotchEnvironment.h"

namespace eavesly {

NotchEnvironment NotchEnvironment::system()
{
    return {&ScreenProvider::system(), &pinwell::platform::Clock::system(),
            &PointerEventSource::system(), &PointerState::system()};
}

} // namespace eavesly
