#include "Pinwell/ui-kit/MotionPreference.h"

#include <atomic>

namespace pinwell {

namespace {
std::atomic<bool> reducesMotion{false};
}

bool systemReducesMotion()
{
    return reducesMotion.load();
}

void setSystemReducesMotion(bool reduce)
{
    reducesMotion.store(reduce);
}

} // namespace pinwell
