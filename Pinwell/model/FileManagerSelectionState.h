#pragma once

#include "Pinwell/model/RawValue.h"

namespace pinwell {

// How many items the front file manager window had selected, or that the selection was unreadable.
enum class FileManagerSelectionState { none, single, multiple, unavailable };

template <> struct EnumTexts<FileManagerSelectionState> {
    static constexpr std::array<std::u16string_view, 4> texts{u"none", u"single", u"multiple",
                                                              u"unavailable"};
};

} // namespace pinwell
