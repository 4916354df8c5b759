#pragma once

#include "Pinwell/model/RawValue.h"

namespace pinwell {

// What became of a cue's reminder notification at the last reconciliation.
enum class ReminderAlertState {
    scheduled,
    delivered,
    disabled,
    permissionDenied,
    dueUnconfirmed,
    failed,
};

template <> struct EnumTexts<ReminderAlertState> {
    static constexpr std::array<std::u16string_view, 6> texts{
        u"scheduled", u"delivered", u"disabled", u"permissionDenied", u"dueUnconfirmed", u"failed"};
};

} // namespace pinwell
