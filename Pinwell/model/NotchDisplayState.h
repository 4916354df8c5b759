#pragma once

#include "Pinwell/model/RawValue.h"

namespace pinwell {

// How the notch surface is shown: not at all, as a short passive peek, or expanded.
enum class NotchDisplayState { hidden, peeking, expanded };

template <> struct EnumTexts<NotchDisplayState> {
    static constexpr std::array<std::u16string_view, 3> texts{u"hidden", u"peeking", u"expanded"};
};

} // namespace pinwell
