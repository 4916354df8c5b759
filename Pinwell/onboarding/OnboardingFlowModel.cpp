/*
 * Moves a current step along a fixed ordered list and keeps a flag that marks the flow as
 * completed. Once that flag is set, both directions are blocked until reset clears it. State
 * changes pass through two setters that signal only on a real change.
 */
#include "Pinwell/onboarding/OnboardingFlowModel.h"

namespace pinwell {

void OnboardingFlowModel::reset()
{
    // Cleared first, so listeners to stepChanged already find navigation open again.
    setCompletionConsumed(false);
    setStep(OnboardingStep::welcome);
}

QList<OnboardingStep> OnboardingFlowModel::visibleSteps() const
{
    return {allOnboardingSteps.begin(), allOnboardingSteps.end()};
}

bool OnboardingFlowModel::canGoBack() const
{
    return !m_completionConsumed && visibleSteps().indexOf(m_step) > 0;
}

void OnboardingFlowModel::goBack()
{
    if (!canGoBack())
        return;
    // canGoBack has made sure the index is at least 1, so the one before it exists.
    setStep(visibleSteps().at(visibleSteps().indexOf(m_step) - 1));
}

bool OnboardingFlowModel::canGoForward() const
{
    return !m_completionConsumed && m_step != OnboardingStep::ready;
}

void OnboardingFlowModel::goForward()
{
    if (!canGoForward())
        return;
    const QList<OnboardingStep> steps = visibleSteps();
    // A step missing from the list gives -1, which is raised to 0, so the move leads to index 1.
    const qsizetype next = std::max<qsizetype>(steps.indexOf(m_step), 0) + 1;
    if (next < steps.size())
        setStep(steps.at(next));
}

bool OnboardingFlowModel::complete()
{
    if (m_step != OnboardingStep::ready || m_completionConsumed)
        return false;
    setCompletionConsumed(true);
    return true;
}

void OnboardingFlowModel::setStep(OnboardingStep step)
{
    if (m_step == step)
        return;
    m_step = step;
    emit stepChanged();
}

void OnboardingFlowModel::setCompletionConsumed(bool consumed)
{
    if (m_completionConsumed == consumed)
        return;
    m_completionConsumed = consumed;
    emit completionConsumedChanged();
}

} // namespace pinwell
