#include "Pinwell/app/HeadlessNotchPanel.h"

#include "Pinwell/integrations/UpdateNotchNotice.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/storage/PinwellPreferences.h"

namespace pinwell {

HeadlessNotchPanel::HeadlessNotchPanel(NotchViewModel& model, PinwellPreferences& preferences,
                                       UpdateNotchNotice& notice)
    : m_model(model), m_preferences(preferences), m_notice(notice)
{
    m_notice.canUseNotch = [] { return false; };
}

bool HeadlessNotchPanel::capturesAllowed() const
{
    return !m_preferences.isPaused() && !m_onboardingPresented;
}

void HeadlessNotchPanel::collapseAndResumeHoverLater()
{
    m_model.dismiss();
}

void HeadlessNotchPanel::hideUpdateNotice()
{
    m_notice.setIsPresented(false);
}

void HeadlessNotchPanel::openComposer(const PinwellContext& place)
{
    if (capturesAllowed())
        m_model.openComposer(place, true);
}

void HeadlessNotchPanel::openComposerWithChecklist(const QUuid& cueID)
{
    if (capturesAllowed())
        m_model.openComposerWithChecklist(cueID);
}

std::unique_ptr<NotchPanelControlling>
HeadlessNotchPanelFactory::makePanel(NotchViewModel& model, PinwellPreferences& preferences,
                                     UpdateNotchNotice& notice, const NotchViewServices&)
{
    return std::make_unique<HeadlessNotchPanel>(model, preferences, notice);
}

std::unique_ptr<NotchPanelFactory> makeNotchPanelFactory()
{
    return std::make_unique<HeadlessNotchPanelFactory>();
}

} // namespace pinwell
