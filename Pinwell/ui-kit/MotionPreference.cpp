#include "Pinwell/ui-kit/MotionPreference.h"

#include "Eavesly/ReduceMotion.h"

namespace pinwell {

bool systemReducesMotion()
{
    return eavesly::reduceMotionSource().shouldReduceMotion();
}

} // namespace pinwell
