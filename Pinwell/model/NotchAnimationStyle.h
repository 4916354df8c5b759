#pragma once

#include "Pinwell/model/RawValue.h"

namespace pinwell {

// The user's choice of how the notch moves.
enum class NotchAnimationStyle { smooth, gentleSpring, bouncy, fluid, minimal };

template <> struct EnumTexts<NotchAnimationStyle> {
    static constexpr std::array<std::u16string_view, 5> texts{u"smooth", u"gentleSpring", u"bouncy",
                                                              u"fluid", u"minimal"};
};

} // namespace pinwell
