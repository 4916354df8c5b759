/*
 * Answers the requests made to the pills without drawing: they become calls on the model or the
 * notice, stored flags, or nothing. Captures go through capturesAllowed, which stops them while
 * the preferences are paused or onboarding is shown; a stopped capture is dropped, not kept for
 * later. The model, preferences and notice are held by reference and must outlive the surfaces.
 */
#include "Pinwell/app/HeadlessPillSurfaces.h"

#include "Pinwell/integrations/UpdateNotchNotice.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/storage/PinwellPreferences.h"

namespace pinwell {

HeadlessPillSurfaces::HeadlessPillSurfaces(NotchViewModel& model, PinwellPreferences& preferences,
                                           UpdateNotchNotice& notice)
    : m_model(model), m_preferences(preferences), m_notice(notice)
{
    // The closure captures nothing, so it can stay in the notice after this object is gone.
    m_notice.canUseNotch = [] { return false; };
}

bool HeadlessPillSurfaces::capturesAllowed() const
{
    return !m_preferences.isPaused() && !m_onboardingPresented;
}

void HeadlessPillSurfaces::collapseAndResumeHoverLater()
{
    m_model.dismiss();
}

void HeadlessPillSurfaces::hideUpdateNotice()
{
    m_notice.setIsPresented(false);
}

void HeadlessPillSurfaces::openComposer(const PinwellContext& place)
{
    if (capturesAllowed())
        m_model.openComposer(place, true);
}

void HeadlessPillSurfaces::openComposerWithChecklist(const QUuid& cueID)
{
    if (capturesAllowed())
        m_model.openComposerWithChecklist(cueID);
}

std::unique_ptr<PillSurfaces>
HeadlessPillSurfacesFactory::makeSurfaces(NotchViewModel& model, PinwellPreferences& preferences,
                                          UpdateNotchNotice& notice, const NotchViewServices&)
{
    return std::make_unique<HeadlessPillSurfaces>(model, preferences, notice);
}

} // namespace pinwell
