#include "AppFixture.h"
#include "Pinwell/app/HeadlessNotchPanel.h"
#include "Pinwell/app/OnboardingWindowController.h"
#include "Pinwell/app/PinwellWindow.h"
#include "Pinwell/context/ContextEngine.h"
#include "Pinwell/integrations/PlaceTrailRecorder.h"
#include "Pinwell/integrations/UpdateNotchNotice.h"
#include "Pinwell/notch-model/NotchViewModel.h"

#include <gtest/gtest.h>

using namespace pinwell;
using namespace std::chrono_literals;
using test::AppFixture;

namespace {

HeadlessNotchPanel& panelOf(AppCoordinator& coordinator)
{
    return static_cast<HeadlessNotchPanel&>(coordinator.panel());
}

} // namespace

TEST(CoordinatorStart, constructionStartsNothingReadsNothingShowsNothing)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.make();
    EXPECT_FALSE(app.contextEngine().isStarted());
    EXPECT_FALSE(app.hasStartedModel());
    EXPECT_FALSE(app.onboarding().window().isVisible());
    EXPECT_FALSE(app.placeTrail().isStarted());
    EXPECT_EQ(f.clock.activeTimerCount(), 0);
}

TEST(CoordinatorStart, aFirstStartShowsGettingStartedAndObservesNothingUntilItIsFinished)
{
    AppFixture f;
    AppCoordinator& app = f.started();
    EXPECT_TRUE(app.onboarding().isPresented());
    EXPECT_TRUE(app.onboarding().window().isVisible());
    EXPECT_EQ(app.onboarding().window().windowTitle(), "Getting Started with Pinwell");
    ASSERT_FALSE(f.activation.activated.isEmpty());
    EXPECT_EQ(f.activation.activated.last(), app.onboarding().window().windowHandle());
    EXPECT_FALSE(app.contextEngine().isStarted());
    EXPECT_FALSE(app.hasStartedModel());
    EXPECT_FALSE(panelOf(app).contextInteractionAllowed());
    EXPECT_TRUE(panelOf(app).hasStarted());
    EXPECT_EQ(f.defaults->boolValue(UpdateNotchNotice::whatsNewSeenKey), true)
        << "a new user never sees the what's-new notice";
    EXPECT_EQ(app.updateNotice().pending(), std::nullopt);

    // The periodic refresh waits for the first load.
    f.clock.advance(31s);
    f.systemEvents.wake();
    EXPECT_FALSE(app.model().notificationRefreshQueued());

    app.onboarding().finish();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.defaults->boolValue(AppCoordinator::onboardingCompletedKey), true);
    EXPECT_FALSE(app.onboarding().isPresented());
    EXPECT_FALSE(app.onboarding().window().isVisible());
    EXPECT_TRUE(app.contextEngine().isStarted());
    EXPECT_TRUE(app.hasStartedModel());
    EXPECT_TRUE(panelOf(app).contextInteractionAllowed());
}

TEST(CoordinatorStart, closingGettingStartedUnfinishedStartsTheProgramButShowsItAgainNextTime)
{
    AppFixture f;
    {
        AppCoordinator& app = f.started();
        ASSERT_TRUE(app.onboarding().isPresented());
        app.onboarding().window().close();
        EXPECT_FALSE(app.onboarding().isPresented());
        EXPECT_TRUE(app.contextEngine().isStarted());
        EXPECT_TRUE(app.hasStartedModel());
        EXPECT_FALSE(f.defaults->contains(AppCoordinator::onboardingCompletedKey));
    }
    f.coordinator.reset();
    EXPECT_TRUE(f.started().onboarding().isPresented());
}

TEST(CoordinatorStart, anExistingUserStartsObservingAndIsOfferedWhatsNewUntilItIsSeen)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    EXPECT_FALSE(app.onboarding().isPresented());
    EXPECT_TRUE(app.contextEngine().isStarted());
    EXPECT_TRUE(app.hasStartedModel());
    EXPECT_TRUE(app.placeTrail().isStarted());
    EXPECT_TRUE(panelOf(app).contextInteractionAllowed());
    EXPECT_EQ(app.updateNotice().pending(), UpdateNotchNotice::whatsNewUpdate());
    EXPECT_FALSE(f.defaults->contains(UpdateNotchNotice::whatsNewSeenKey));

    AppFixture seen;
    seen.completeOnboarding();
    seen.defaults->setBool(UpdateNotchNotice::whatsNewSeenKey, true);
    EXPECT_EQ(seen.started().updateNotice().pending(), std::nullopt);
}

TEST(CoordinatorStart, wakeTimeZoneAndTheTimerEachQueueOneNotificationRefresh)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    NotchViewModel& model = app.model();
    const auto settle = [&] {
        for (int i = 0; i < 20 && model.notificationRefreshQueued(); ++i)
            QCoreApplication::processEvents();
    };
    settle();
    for (const auto& trigger : std::initializer_list<std::function<void()>>{
             [&] { f.systemEvents.wake(); }, [&] { f.systemEvents.changeTimeZone(); },
             [&] { f.clock.advance(AppCoordinator::refreshInterval); }}) {
        model.setNotificationRefreshQueued(false);
        trigger();
        EXPECT_TRUE(model.notificationRefreshQueued());
    }
}

TEST(CoordinatorStart, observationsWhileGettingStartedIsShownReachNeitherControllerNorTrail)
{
    AppFixture f;
    f.defaults->setBool(PlaceTrailRecorder::enabledKey, true);
    AppCoordinator& app = f.started();
    ASSERT_TRUE(app.onboarding().isPresented());
    ContextObservation observation;
    observation.context.applicationBundleIdentifier = QStringLiteral("org.example.Editor");
    observation.reliability = ContextObservation::Reliability::reliable;
    app.handleObservation(observation);
    EXPECT_TRUE(app.placeTrail().trail().entries.empty());

    app.onboarding().window().close();
    app.handleObservation(observation);
    EXPECT_FALSE(app.placeTrail().trail().entries.empty());
}
