#pragma once

#include "Eavesly/NotchMotion.h"
#include "Pinwell/model/RawValue.h"

namespace pinwell {

// The user's choice of how the notch moves.
enum class NotchAnimationStyle { smooth, gentleSpring, bouncy, fluid, minimal };

template <> struct EnumTexts<NotchAnimationStyle> {
    static constexpr std::array<std::u16string_view, 5> texts{u"smooth", u"gentleSpring", u"bouncy",
                                                              u"fluid", u"minimal"};
};

// The notch motion of a style. With reduced motion every style gets the library's reduced
// animations and no scaling; the content timings are the same in every case.
eavesly::NotchMotion motion(NotchAnimationStyle style, bool reduceMotion);

} // namespace pinwell
