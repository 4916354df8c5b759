#pragma once

#include "Eavesly/NotchMotion.h"
#include "Pinwell/model/NotchAnimationStyle.h"

namespace pinwell {

// The notch motion of a style. With reduced motion every style gets the library's reduced
// animations and no scaling; the content timings are the same in every case.
eavesly::NotchMotion motion(NotchAnimationStyle style, bool reduceMotion);

} // namespace pinwell
