#pragma once

#include "Pinwell/notch/NotchDisplay.h"
#include "Pinwell/notch/NotchViewServices.h"

#include <QUuid>
#include <memory>
#include <optional>
#include <vector>

namespace eavesly {
class ScreenProvider;
}

namespace pinwell {

class NotchViewModel;
class PinwellPreferences;
class UpdateNotchNotice;
struct PinwellContext;

// The pills on every chosen display, as the coordinator asks things of them: they show the
// controller's state, one pill per display.
class PillSurfaces {
public:
    virtual ~PillSurfaces() = default;

    // Until started, syncing the surfaces does nothing.
    virtual void setHasStarted(bool started) = 0;
    // False while the place in front cannot be known (onboarding, no context available): the
    // pill then offers nothing for the current place.
    virtual void setContextInteractionAllowed(bool allowed) = 0;
    virtual void setOnboardingIsPresented(bool presented) = 0;

    // Pushes the preferences and the controller's state into every pill.
    virtual void applyPresenterSettings() = 0;
    // Turns hover expansion off, puts the controller to rest, collapses the pill and lets hover
    // work again once the pointer has left every pill.
    virtual void collapseAndResumeHoverLater() = 0;
    // Hides a presented update notice and collapses the pill.
    virtual void hideUpdateNotice() = 0;
    // An explicit capture at `place`: unless paused or onboarding is shown, the controller's
    // composer opens there (resuming a draft kept for it).
    virtual void openComposer(const PinwellContext& place) = 0;
    // Unless paused or onboarding is shown, a saved checklist opens in the composer.
    virtual void openComposerWithChecklist(const QUuid& cueID) = 0;
    // Shows a waiting update or what's-new notice when the pill can take it now.
    virtual void presentUpdateNoticeIfPossible() = 0;
    // Reconciles one pill per chosen display with the settings (nothing before it has started).
    virtual void syncSurfaces() = 0;
};

// Where the coordinator gets the pills and the facts of the displays from.
class PillSurfacesFactory {
public:
    virtual ~PillSurfacesFactory() = default;

    // The identifier of the display under the pointer, for the places the context engine reads.
    virtual std::optional<QString> displayUnderPointer() const = 0;
    // The displays as the pill sees them, and the object that announces their changes (none
    // where no display is known).
    virtual std::vector<NotchScreen> screens() const { return {}; }
    virtual eavesly::ScreenProvider* screenChanges() { return nullptr; }
    // Made once, after the controller; all of them, and the services `shared` names, outlive the
    // pills. The factory adds the services it owns itself.
    virtual std::unique_ptr<PillSurfaces> makeSurfaces(NotchViewModel& model,
                                                       PinwellPreferences& preferences,
                                                       UpdateNotchNotice& notice,
                                                       const NotchViewServices& shared) = 0;
};

} // namespace pinwell
