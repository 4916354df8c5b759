#pragma once

#include "Pinwell/model/RawValue.h"

namespace pinwell {

// The four kinds of cue, in the order of the list of all kinds.
enum class AttachmentType { note, checklist, link, file };

template <> struct EnumTexts<AttachmentType> {
    static constexpr std::array<std::u16string_view, 4> texts{u"note", u"checklist", u"link",
                                                              u"file"};
};

} // namespace pinwell
