/*
 * Checks which parts of the program come on, and when, between construction, the start and the end
 * of getting started. make() only constructs the coordinator, while started() hands back one that
 * runs. While getting started is shown, the context engine and the model stay off; finishing it or
 * closing its window turns them on, and completeOnboarding() beforehand skips that stage. The
 * stored defaults belong to the fixture and outlive a coordinator, so a second start on the same
 * fixture acts like the next launch. Time, system events, notifications and the accessibility
 * switch are driven through the fixture.
 */
#include "AppFixture.h"
#include "Pinwell/app/HeadlessPillSurfaces.h"
#include "Pinwell/app/OnboardingWindowController.h"
#include "Pinwell/app/PinwellWindow.h"
#include "Pinwell/context/ContextEngine.h"
#include "Pinwell/integrations/PlaceTrailRecorder.h"
#include "Pinwell/integrations/UpdateNotchNotice.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/onboarding/OnboardingFlowModel.h"
#include "Pinwell/storage/PinwellPreferences.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace std::chrono_literals;
using test::AppFixture;

namespace {

HeadlessPillSurfaces& pillsOf(AppCoordinator& coordinator)
{
    // The cast is not checked at run time, so it holds only as long as the fixture gives the
    // coordinator headless pills.
    return static_cast<HeadlessPillSurfaces&>(coordinator.pills());
}

// The cues of the integration snapshot, or none while no snapshot was written.
std::optional<int> snapshotCueCount(const AppFixture& f)
{
    // Searches the whole temporary home, so the test does not depend on the folder in which the
    // snapshot is put. The first match is used.
    QDirIterator found(f.home.path(), {"cues-v1.json"}, QDir::Files, QDirIterator::Subdirectories);
    if (!found.hasNext())
        return std::nullopt;
    QFile file(found.next());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A snapshot without cues gives 0, and so does text that is not JSON, because each missing
    // level reads as empty. No value at all means that there was no file to read, which is the
    // difference the test below needs.
    return int(QJsonDocument::fromJson(file.readAll()).object().value("cues").toArray().size());
}

} // namespace

// Launchers read the snapshot to list the cues; an empty one would tell them every cue is gone.
TEST(CoordinatorStart, theIntegrationSnapshotFollowsOnlyCuesThatWereReallyRead)
{
    const struct {
        const char* name;
        bool onboarded;
        QByteArray file; // empty: three stored cues
        // No value means that no snapshot may exist, which is stricter than a snapshot with 0
        // cues.
        std::optional<int> snapshot;
    } rows[] = {
        {"three stored cues", true, {}, 3},
        {"an unreadable cue file", true, "{\"continuations\": [", std::nullopt},
        {"getting started still shown", false, {}, std::nullopt},
    };
    for (const auto& row : rows) {
        AppFixture f;
        if (row.onboarded)
            f.completeOnboarding();
        if (row.file.isEmpty())
            f.writeCues(3);
        else
            f.writeCueFile(row.file);
        AppCoordinator& app = f.started();
        // The result is not asserted, since cues need not load when their file is unreadable or
        // getting started is shown. One second bounds the wait in those rows.
        test::spinUntil([&] { return app.hasLoadedCues(); }, 1s);
        // Moves the clock 1.2 seconds in four steps and runs the event loop after each, so a
        // delayed write comes due and work begun in one step can end in a later one.
        for (int i = 0; i < 4; ++i) {
            f.clock.advance(300ms);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(snapshotCueCount(f), row.snapshot) << row.name;
    }
}

TEST(CoordinatorStart, constructionStartsNothingReadsNothingShowsNothing)
{
    AppFixture f;
    f.completeOnboarding();
    // start() is not called, so whatever is found running below would have been started by the
    // constructor.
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
    EXPECT_FALSE(pillsOf(app).contextInteractionAllowed());
    EXPECT_TRUE(pillsOf(app).hasStarted());
    EXPECT_EQ(f.defaults->boolValue(UpdateNotchNotice::whatsNewSeenKey), true)
        << "a new user never sees the what's-new notice";
    EXPECT_EQ(app.updateNotice().pending(), std::nullopt);

    // The periodic refresh waits for the first load.
    f.clock.advance(31s);
    // Waking the system queues a refresh once the program runs, as a later test shows. Here
    // neither that nor the 31 seconds may do so.
    f.systemEvents.wake();
    EXPECT_FALSE(app.model().reminders().notificationRefreshQueued());

    app.onboarding().finish();
    EXPECT_TRUE(app.onboarding().isPresented()) << "the flow finishes only at its last step";
    // Goes to the last step however many there are, since finish() has no effect before it.
    while (app.onboardingFlow().canGoForward())
        app.onboardingFlow().goForward();
    app.onboarding().finish();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.defaults->boolValue(AppCoordinator::onboardingCompletedKey), true);
    EXPECT_FALSE(app.onboarding().isPresented());
    EXPECT_FALSE(app.onboarding().window().isVisible());
    EXPECT_TRUE(app.contextEngine().isStarted());
    EXPECT_TRUE(app.hasStartedModel());
    EXPECT_TRUE(pillsOf(app).contextInteractionAllowed());
}

TEST(CoordinatorStart, closingGettingStartedUnfinishedStartsTheProgramButShowsItAgainNextTime)
{
    AppFixture f;
    {
        // The block ends the life of this reference before the coordinator behind it is destroyed
        // below.
        AppCoordinator& app = f.started();
        ASSERT_TRUE(app.onboarding().isPresented());
        app.onboarding().window().close();
        EXPECT_FALSE(app.onboarding().isPresented());
        EXPECT_TRUE(app.contextEngine().isStarted());
        EXPECT_TRUE(app.hasStartedModel());
        // Closing the window starts the program but stores no completion. The absent key is what
        // brings getting started back at the next start.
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
    EXPECT_TRUE(pillsOf(app).contextInteractionAllowed());
    EXPECT_EQ(app.updateNotice().pending(), UpdateNotchNotice::whatsNewUpdate());
    EXPECT_FALSE(f.defaults->contains(UpdateNotchNotice::whatsNewSeenKey));

    AppFixture seen;
    seen.completeOnboarding();
    // Stored before started(), so that the start already finds the notice marked as seen.
    seen.defaults->setBool(UpdateNotchNotice::whatsNewSeenKey, true);
    EXPECT_EQ(seen.started().updateNotice().pending(), std::nullopt);
}

// The desktop may reset accessibility at login: a person who chose webpage recognition gets it
// back when the program starts, without the start waiting for the session's answer; no one else
// is asked, and a switch that is on already is left alone.
TEST(CoordinatorStart, accessibilityIsTurnedOnAgainOnlyForWebpageRecognition)
{
    struct Case {
        bool recognizes;
        bool onAtLogin;
        bool answersLater;
        int turnOnRequests;
    };
    // Only the first two rows expect a request: recognition is chosen and the switch is off. The
    // third has no recognition, and in the fourth the switch is already on, so both expect 0.
    for (const Case c : {Case{true, false, false, 1}, Case{true, false, true, 1},
                         Case{false, false, true, 0}, Case{true, true, true, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.recognizes << c.onAtLogin << c.answersLater);
        AppFixture f;
        f.completeOnboarding();
        f.defaults->setBool(QStringLiteral("deepBrowserContextEnabled"), c.recognizes);
        f.accessibilitySwitch.setOnElsewhere(c.onAtLogin);
        f.accessibilitySwitch.setAnswersLater(c.answersLater);
        f.make().start();
        // No events have run since start() returned. With an answer that comes later, the switch
        // must still have its value from login; a changed one would mean that start() blocked for
        // the answer.
        if (c.answersLater) {
            EXPECT_EQ(f.accessibilitySwitch.isOn(), c.onAtLogin) << "the start waited";
        }
        // The switch ends up on if it was on at login or if recognition asks for it. In the second
        // row it is off at first and turns on later; in the third it stays off.
        const bool expected = c.onAtLogin || c.recognizes;
        EXPECT_TRUE(test::spinUntil([&] { return f.accessibilitySwitch.isOn() == expected; }));
        // When the expected state holds from the beginning, the wait above ends at once. These
        // rounds give an unwanted request time to show up before requests are counted.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(f.accessibilitySwitch.turnOnRequests(), c.turnOnRequests);
        EXPECT_EQ(f.accessibilitySwitch.isOn(), expected);
    }
}

TEST(CoordinatorStart, wakeTimeZoneAndTheTimerEachQueueOneNotificationRefresh)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    NotchViewModel& model = app.model();
    // Lets a queued refresh run until its flag clears, for at most 20 rounds, so a refresh that
    // never ends cannot hang the test.
    const auto settle = [&] {
        for (int i = 0; i < 20 && model.reminders().notificationRefreshQueued(); ++i)
            QCoreApplication::processEvents();
    };
    settle();
    for (const auto& trigger : std::initializer_list<std::function<void()>>{
             [&] { f.systemEvents.wake(); }, [&] { f.systemEvents.changeTimeZone(); },
             [&] { f.clock.advance(AppCoordinator::refreshInterval); }}) {
        // Cleared by hand before each trigger, so a flag that is set afterwards comes from that
        // trigger alone. No events run before the check, so the refresh has to be queued within
        // the trigger itself.
        model.reminders().setNotificationRefreshQueued(false);
        trigger();
        EXPECT_TRUE(model.reminders().notificationRefreshQueued());
    }
}

TEST(CoordinatorStart, observationsWhileGettingStartedIsShownReachNeitherControllerNorTrail)
{
    AppFixture f;
    // The trail is enabled, so that it stays empty because of getting started and not because of
    // the setting.
    f.defaults->setBool(PlaceTrailRecorder::enabledKey, true);
    AppCoordinator& app = f.started();
    ASSERT_TRUE(app.onboarding().isPresented());
    ContextObservation observation;
    observation.context.applicationId = QStringLiteral("org.example.Editor");
    observation.reliability = ContextObservation::Reliability::reliable;
    app.handleObservation(observation);
    EXPECT_TRUE(app.placeTrail().trail().entries.empty());

    app.onboarding().window().close();
    // The very same observation is recorded now, which shows that nothing in it was the reason for
    // ignoring it before.
    app.handleObservation(observation);
    EXPECT_FALSE(app.placeTrail().trail().entries.empty());
}

TEST(CoordinatorStart, theNotificationSwitchAsksTheServerAndTurningItOffClearsWhatWasShown)
{
    const struct {
        // Whether the notification service grants the request. Without it the switch goes back to
        // off and the person is told why.
        bool answered;
        bool switchedOn;
        std::optional<QString> message;
    } rows[] = {
        {true, true, std::nullopt},
        {false, false,
         QStringLiteral("Desktop notifications are not available. Your cues remain saved; alerts "
                        "show once the desktop’s notification service answers.")},
    };
    for (const auto& row : rows) {
        AppFixture f;
        f.completeOnboarding();
        AppCoordinator& app = f.started();
        f.notificationCenter.authorized = row.answered;
        app.applySystemNotificationsChoice(true);
        test::spinUntil([&] { return app.preferences().systemNotifications() == row.switchedOn; });
        EXPECT_EQ(app.preferences().systemNotifications(), row.switchedOn);
        EXPECT_EQ(app.model().cues().operationError(), row.message);
    }

    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    // One alert still to come and one already shown are placed in the centre directly, because
    // turning the switch off has to clear both lists.
    f.notificationCenter.pendingList.push_back({"later", {}, {}});
    f.notificationCenter.deliveredList.push_back({{"shown", {}, {}}, f.clock.now()});
    app.applySystemNotificationsChoice(false);
    // Removal is asynchronous, so the test waits for it before front() is read; on an empty list
    // front() would be undefined.
    ASSERT_TRUE(test::spinUntil([&] { return !f.notificationCenter.deliveredRemovals.empty(); }));
    EXPECT_EQ(f.notificationCenter.pendingRemovals.front(), QStringList{"later"});
    EXPECT_EQ(f.notificationCenter.deliveredRemovals.front(), QStringList{"shown"});
    EXPECT_FALSE(app.preferences().systemNotifications());
    EXPECT_EQ(f.defaults->boolValue("preferences.systemNotifications"), false);
}

// A capture asks for the place again only while the application it was opened for is in front.
TEST(CoordinatorStart, aCapturePlaceOfAnApplicationNoLongerInFrontIsNotReadAgain)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    f.bringToFront("org.gnome.TextEditor");
    // This context names another application than the one in front, so no place is read for it.
    // The empty context below names none and gets the same answer.
    PinwellContext elsewhere;
    elsewhere.applicationId = QStringLiteral("org.mozilla.firefox");
    EXPECT_EQ(test::await(app.refreshCaptureContext(elsewhere)), std::nullopt);
    PinwellContext nowhere;
    EXPECT_EQ(test::await(app.refreshCaptureContext(nowhere)), std::nullopt);
}
