#pragma once

#include "Pinwell/model/RawValue.h"

namespace pinwell {

// The icon variants of the composer's leave button.
enum class LeaveIcon { place, bookmark, ghost };

template <> struct EnumTexts<LeaveIcon> {
    static constexpr std::array<std::u16string_view, 3> texts{u"A · Place", u"B · Bookmark",
                                                              u"C · Pinwell ghost"};
};

} // namespace pinwell
