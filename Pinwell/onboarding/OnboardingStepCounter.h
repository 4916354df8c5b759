#pragma once

#include "Pinwell/onboarding/OnboardingStep.h"
#include "Pinwell/ui-kit/ControlAccessibility.h"

#include <QWidget>

namespace pinwell {

class LanguageStore;

// One 5-pixel dot per step, 7 apart: white for the step shown, white at 22 % for the others. It
// takes no clicks; assistive technology hears "Step {0} of {1}" in the language's digits.
class OnboardingStepCounter : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    static constexpr int dotSize = 5;
    static constexpr int spacing = 7;

    explicit OnboardingStepCounter(const LanguageStore& language, QWidget* parent = nullptr);

    void setStep(OnboardingStep step);
    OnboardingStep step() const { return m_step; }

    QSize sizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const LanguageStore& m_language;
    OnboardingStep m_step = OnboardingStep::welcome;
};

} // namespace pinwell
