#pragma once

#include "Pinwell/onboarding/OnboardingStep.h"

#include <QList>
#include <QObject>

namespace pinwell {

// Where the getting-started flow stands and how it moves: one step at a time through the
// visible steps, and one completion per presentation at the last step. One instance lives as
// long as the program; the window controller resets it at every presentation. Main thread only.
class OnboardingFlowModel : public QObject {
    Q_OBJECT
public:
    explicit OnboardingFlowModel(QObject* parent = nullptr) : QObject(parent) {}

    OnboardingStep step() const { return m_step; }
    bool completionConsumed() const { return m_completionConsumed; }

    void reset();
    QList<OnboardingStep> visibleSteps() const;
    bool canGoBack() const;
    void goBack();
    bool canGoForward() const;
    void goForward();
    // True exactly once per presentation, at the last step.
    bool complete();

signals:
    void stepChanged();
    void completionConsumedChanged();

private:
    void setStep(OnboardingStep step);
    void setCompletionConsumed(bool consumed);

    OnboardingStep m_step = OnboardingStep::welcome;
    bool m_completionConsumed = false;
};

} // namespace pinwell
