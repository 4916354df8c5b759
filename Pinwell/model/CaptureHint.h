#pragma once

#include "Pinwell/model/RawValue.h"

#include <optional>

namespace pinwell {

// How often the capture hint may show: once per run, or at most once an hour.
enum class CaptureHintFrequency { session, occasionally };

template <> struct EnumTexts<CaptureHintFrequency> {
    static constexpr std::array<std::u16string_view, 2> texts{u"session", u"occasionally"};
};

// How long, in minutes, the user must have stayed on a page before leaving it can bring the hint.
enum class CaptureHintDwell { one = 1, three = 3, five = 5, ten = 10 };

inline std::optional<CaptureHintDwell> captureHintDwellFromRawValue(int minutes)
{
    switch (minutes) {
    case 1:
    case 3:
    case 5:
    case 10:
        return CaptureHintDwell(minutes);
    default:
        return std::nullopt;
    }
}

inline int rawValue(CaptureHintDwell dwell)
{
    return int(dwell);
}

inline constexpr CaptureHintDwell allCaptureHintDwells[] = {
    CaptureHintDwell::one, CaptureHintDwell::three, CaptureHintDwell::five, CaptureHintDwell::ten};

} // namespace pinwell
