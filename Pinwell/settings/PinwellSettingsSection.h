#pragma once

#include "Pinwell/model/RawValue.h"

namespace pinwell {

// The sections of the settings window, in the sidebar's order; the raw value is the English
// title.
enum class PinwellSettingsSection {
    general,
    notifications,
    notch,
    shortcuts,
    privacy,
    updates,
    about
};

template <> struct EnumTexts<PinwellSettingsSection> {
    static constexpr std::array<std::u16string_view, 7> texts{
        u"General", u"Notifications", u"Notch", u"Shortcuts", u"Privacy", u"Updates", u"About"};
};

} // namespace pinwell
