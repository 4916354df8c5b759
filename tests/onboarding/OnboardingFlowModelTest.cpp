/*
 * Checks the onboarding flow: which step is current, when it may move, and when it counts as
 * completed. The model starts at welcome and moves one step at a time, ignoring moves past either
 * end. complete() succeeds once, at the last step, and then locks the flow until reset() starts a
 * new presentation.
 */
#include "Pinwell/onboarding/OnboardingFlowModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace pinwell {
namespace {

TEST(OnboardingStep, RawValuesRoundTripAndOtherTextsNameNoStep)
{
    for (OnboardingStep step : allOnboardingSteps)
        EXPECT_EQ(onboardingStepFromRawValue(rawValue(step)), step);
    EXPECT_EQ(rawValue(OnboardingStep::howItWorks), "howItWorks");
    // Near misses in case, spelling and spacing: the text must match exactly, and anything else
    // gives no step rather than a default.
    for (const char* other : {"", "Welcome", "how_it_works", " ready", "done"})
        EXPECT_EQ(onboardingStepFromRawValue(QString::fromLatin1(other)), std::nullopt) << other;
}

TEST(OnboardingFlowModel, WalksTheStepsInOrderAndStopsAtBothEnds)
{
    OnboardingFlowModel model;
    EXPECT_EQ(model.visibleSteps(),
              QList<OnboardingStep>(allOnboardingSteps.begin(), allOnboardingSteps.end()));
    EXPECT_FALSE(model.canGoBack());
    EXPECT_TRUE(model.canGoForward());
    model.goBack();
    EXPECT_EQ(model.step(), OnboardingStep::welcome);

    for (OnboardingStep expected :
         {OnboardingStep::howItWorks, OnboardingStep::accessibility, OnboardingStep::ready}) {
        model.goForward();
        EXPECT_EQ(model.step(), expected);
        EXPECT_TRUE(model.canGoBack());
    }
    EXPECT_FALSE(model.canGoForward());
    model.goForward();
    EXPECT_EQ(model.step(), OnboardingStep::ready);

    model.goBack();
    EXPECT_EQ(model.step(), OnboardingStep::accessibility);
}

TEST(OnboardingFlowModel, CompletesOnlyAtTheLastStepAndOncePerPresentation)
{
    for (OnboardingStep step :
         {OnboardingStep::welcome, OnboardingStep::howItWorks, OnboardingStep::accessibility}) {
        OnboardingFlowModel model;
        while (model.step() != step)
            model.goForward();
        // A refused completion must leave no trace, or the real one at the last step would be
        // turned down.
        EXPECT_FALSE(model.complete()) << rawValue(step).toStdString();
        EXPECT_FALSE(model.completionConsumed());
    }

    OnboardingFlowModel model;
    while (model.canGoForward())
        model.goForward();
    EXPECT_TRUE(model.complete());
    EXPECT_FALSE(model.complete());
    // Going back from the last step is normally allowed, so it is the completion that blocks it
    // here.
    EXPECT_FALSE(model.canGoBack());
    EXPECT_FALSE(model.canGoForward());
    model.goBack();
    EXPECT_EQ(model.step(), OnboardingStep::ready);

    // Clears the completion as well as the step, which lets the second walk complete again.
    model.reset();
    EXPECT_EQ(model.step(), OnboardingStep::welcome);
    EXPECT_FALSE(model.completionConsumed());
    while (model.canGoForward())
        model.goForward();
    EXPECT_TRUE(model.complete());
}

TEST(OnboardingFlowModel, TellsObserversOnlyOfRealChanges)
{
    OnboardingFlowModel model;
    QSignalSpy steps(&model, &OnboardingFlowModel::stepChanged);
    QSignalSpy completion(&model, &OnboardingFlowModel::completionConsumedChanged);
    // The model is already in its initial state, so neither the reset nor the refused step back
    // may emit anything.
    model.reset();
    model.goBack();
    EXPECT_EQ(steps.count(), 0);
    EXPECT_EQ(completion.count(), 0);

    model.goForward();
    EXPECT_EQ(steps.count(), 1);
    model.complete(); // not at the last step: nothing changes
    EXPECT_EQ(completion.count(), 0);
}

} // namespace
} // namespace pinwell
