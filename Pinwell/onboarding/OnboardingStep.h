#pragma once

#include <QString>
#include <array>
#include <optional>

namespace pinwell {

// The steps of the getting-started flow, in the order they are shown.
enum class OnboardingStep { welcome, howItWorks, accessibility, ready };

inline constexpr std::array<OnboardingStep, 4> allOnboardingSteps{
    OnboardingStep::welcome, OnboardingStep::howItWorks, OnboardingStep::accessibility,
    OnboardingStep::ready};

QString rawValue(OnboardingStep step);
// Matches the raw values exactly; any other text names no step.
std::optional<OnboardingStep> onboardingStepFromRawValue(const QString& raw);

} // namespace pinwell
