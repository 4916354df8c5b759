/*
 * Builds the getting-started part of the program: a model for the flow, one for the accessibility
 * step, and the window controller that shows their view. The models come first because the view
 * and the window's callbacks refer to them. The view's buttons reach the controller through
 * guarded callbacks; the controller calls back to reset, complete or dismiss the flow, and each of
 * these ends the accessibility polling.
 */
#include "Pinwell/app/AppCoordinator.h"

#include "Pinwell/app/OnboardingWindowController.h"
#include "Pinwell/context/ContextEngine.h"
#include "Pinwell/onboarding/GettingStartedView.h"
#include "Pinwell/onboarding/OnboardingAccessibilityModel.h"
#include "Pinwell/onboarding/OnboardingFlowModel.h"
#include "Platform/AccessibilitySwitch.h"

#include <QPointer>

namespace pinwell {

void AppCoordinator::makeOnboarding()
{
    // These locals are references, so a lambda that captures them by reference reaches the
    // services themselves and stays valid after this method returns.
    AppEnvironment& env = m_environment;
    platform::AccessibilitySwitch& accessibilitySwitch = env.accessibilitySwitch;
    ContextEngine* engine = m_contextEngine.get();
    m_onboardingFlow = std::make_unique<OnboardingFlowModel>();
    // Trust on this desktop is the session's accessibility switch. Asking for it turns the switch
    // on; there is no settings pane to send the person to, so a later request asks again.
    const auto turnOn = [&accessibilitySwitch] { accessibilitySwitch.turnOn(); };
    m_onboardingAccessibility = std::make_unique<OnboardingAccessibilityModel>(
        OnboardingAccessibilityModel::Actions{
            [&accessibilitySwitch] { return accessibilitySwitch.isOn(); },
            [engine] { return engine->deepBrowserContextEnabled(); },
            [engine] { engine->setDeepBrowserContext(true, false); }, turnOn, turnOn},
        env.clock);
    // The callbacks below keep these plain pointers, so both models must live as long as the
    // window controller can still call them.
    OnboardingAccessibilityModel* accessibility = m_onboardingAccessibility.get();
    OnboardingFlowModel* flow = m_onboardingFlow.get();
    // The switch reports its changes, so the step shows a grant at once, not only at the next
    // poll.
    connect(&accessibilitySwitch, &platform::AccessibilitySwitch::isOnChanged, accessibility,
            &OnboardingAccessibilityModel::refresh);

    const auto makeView = [this, &env, flow, accessibility](OnboardingWindowController& window) {
        // The pointer turns null if the controller is destroyed first; the view's callbacks then
        // do nothing.
        QPointer<OnboardingWindowController> controller(&window);
        return new GettingStartedView({.language = env.language,
                                       .preferences = *m_preferences,
                                       .flow = *flow,
                                       .accessibility = *accessibility,
                                       .clock = env.clock,
                                       .onDone =
                                           [controller] {
                                               if (controller)
                                                   controller->finish();
                                           },
                                       .onClose =
                                           [controller] {
                                               if (controller)
                                                   controller->closeWindow();
                                           }});
    };
    m_onboarding =
        std::make_unique<OnboardingWindowController>(env.language, env.windowActivation, makeView);
    // The step is refreshed at once from what is already known. The answer to read() is not
    // awaited here; if it differs, it reaches the step through the isOnChanged connection above.
    m_onboarding->resetFlow = [flow, accessibility, &accessibilitySwitch] {
        flow->reset();
        accessibility->stopPolling();
        accessibility->refresh();
        accessibilitySwitch.read();
    };
    m_onboarding->completeFlow = [flow, accessibility] {
        // A flow that refuses to complete keeps its polling, since the person is still in it.
        if (!flow->complete())
            return false;
        accessibility->stopPolling();
        return true;
    };
    m_onboarding->onDismiss = [accessibility] { accessibility->stopPolling(); };
}

} // namespace pinwell
