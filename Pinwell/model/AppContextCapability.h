#pragma once

#include "Pinwell/model/RawValue.h"

namespace pinwell {

// The resources a place can offer to a new cue.
enum class AppContextCapability {
    application,
    windowTitle,
    page,
    folder,
    selectedItem,
    document,
    project
};

template <> struct EnumTexts<AppContextCapability> {
    static constexpr std::array<std::u16string_view, 7> texts{
        u"application",  u"windowTitle", u"page",   u"folder",
        u"selectedItem", u"document",    u"project"};
};

} // namespace pinwell
