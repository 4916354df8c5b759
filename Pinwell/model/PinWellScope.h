#pragma once

#include "Pinwell/model/RawValue.h"

namespace pinwell {

// How widely a cue wakes: the same application, page, website or browser.
enum class PinWellScope { application, page, website, browser };

template <> struct EnumTexts<PinWellScope> {
    static constexpr std::array<std::u16string_view, 4> texts{u"application", u"page", u"website",
                                                              u"browser"};
};

} // namespace pinwell
