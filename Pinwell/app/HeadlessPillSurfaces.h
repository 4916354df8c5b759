#pragma once

#include "Pinwell/app/PillSurfaces.h"

namespace pinwell {

// The pills while the program has none of its own to draw (tests): it keeps the pills'
// switches and passes explicit captures straight to the controller, which then holds the
// composer state the pill will show. It can carry no update notice.
class HeadlessPillSurfaces final : public PillSurfaces {
public:
    HeadlessPillSurfaces(NotchViewModel& model, PinwellPreferences& preferences,
                         UpdateNotchNotice& notice);

    void setHasStarted(bool started) override { m_hasStarted = started; }
    void setContextInteractionAllowed(bool allowed) override { m_interactionAllowed = allowed; }
    void setOnboardingIsPresented(bool presented) override { m_onboardingPresented = presented; }
    void applyPresenterSettings() override {}
    void collapseAndResumeHoverLater() override;
    void hideUpdateNotice() override;
    void openComposer(const PinwellContext& place) override;
    void openComposerWithChecklist(const QUuid& cueID) override;
    void presentUpdateNoticeIfPossible() override {}
    void syncSurfaces() override {}

    bool hasStarted() const { return m_hasStarted; }
    bool contextInteractionAllowed() const { return m_interactionAllowed; }
    bool onboardingIsPresented() const { return m_onboardingPresented; }

private:
    bool capturesAllowed() const;

    NotchViewModel& m_model;
    PinwellPreferences& m_preferences;
    UpdateNotchNotice& m_notice;
    bool m_hasStarted = false;
    bool m_interactionAllowed = true;
    bool m_onboardingPresented = false;
};

// The factory of the headless pills; no display is known.
class HeadlessPillSurfacesFactory final : public PillSurfacesFactory {
public:
    std::optional<QString> displayUnderPointer() const override { return std::nullopt; }
    std::unique_ptr<PillSurfaces> makeSurfaces(NotchViewModel& model,
                                               PinwellPreferences& preferences,
                                               UpdateNotchNotice& notice,
                                               const NotchViewServices&) override;
};

} // namespace pinwell
