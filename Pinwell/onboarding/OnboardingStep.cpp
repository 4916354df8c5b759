/*
 * Converts onboarding steps to text and back; the reverse lookup runs the forward one over the
 * step list, so the two directions cannot disagree.
 */
#include "Pinwell/onboarding/OnboardingStep.h"

namespace pinwell {

QString rawValue(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::welcome:
        return QStringLiteral("welcome");
    case OnboardingStep::howItWorks:
        return QStringLiteral("howItWorks");
    case OnboardingStep::accessibility:
        return QStringLiteral("accessibility");
    case OnboardingStep::ready:
        return QStringLiteral("ready");
    }
    return {};
}

std::optional<OnboardingStep> onboardingStepFromRawValue(const QString& raw)
{
    // A step left out of allOnboardingSteps would never be found here.
    for (OnboardingStep step : allOnboardingSteps) {
        if (rawValue(step) == raw)
            return step;
    }
    return std::nullopt;
}

} // namespace pinwell
