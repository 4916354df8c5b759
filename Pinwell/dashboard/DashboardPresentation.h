#pragma once

#include "Pinwell/model/RawValue.h"

namespace pinwell {

// How the dashboard lists its cues: cards in a grid, or rows of a table.
enum class DashboardPresentation { grid, table };

template <> struct EnumTexts<DashboardPresentation> {
    static constexpr std::array<std::u16string_view, 2> texts{u"grid", u"table"};
};

} // namespace pinwell
