// Who answers what the pill asks about the place in front: the context engine, while the place
// is still the front application's and the getting-started window is not up.
#include "Pinwell/app/AppCoordinator.h"
#include "Pinwell/app/OnboardingWindowController.h"
#include "Pinwell/context/ContextEngine.h"

namespace pinwell {

QCoro::Task<std::optional<PinwellContext>>
AppCoordinator::refreshCaptureContext(PinwellContext place)
{
    if (m_onboarding->isPresented())
        co_return std::nullopt;
    if (frontApplicationID() != place.applicationId)
        co_return std::nullopt;
    co_return co_await m_contextEngine->refreshContextForCapture();
}

QCoro::Task<std::optional<PinwellContext>>
AppCoordinator::requestCaptureContextRefresh(PinwellContext place)
{
    return refreshCaptureContext(std::move(place));
}

std::optional<LinkAutofillReader> AppCoordinator::prepareLinkAutofill(const PinwellContext& place)
{
    auto reader = m_contextEngine->prepareLinkAutofill(place);
    if (!reader)
        return std::nullopt;
    return LinkAutofillReader(std::move(*reader));
}

QCoro::Task<bool> AppCoordinator::prefersLinkCapture(PinwellContext place)
{
    return m_contextEngine->prefersLinkCapture(std::move(place));
}

bool AppCoordinator::leaveItThereWebsitesAvailable()
{
    return m_contextEngine->deepBrowserContextEnabled();
}

} // namespace pinwell
