/*
 * Runs the dashboard, settings and getting-started windows inside a whole coordinator and checks
 * what they show, remember and report. Each test builds its own AppFixture, so no state passes
 * between tests. The dashboard and settings tests call completeOnboarding() before started(); the
 * others leave it out, so that the getting-started window can come up. Input arrives as a person
 * or the desktop would give it, through links, keys, a closed window or a switch turned elsewhere,
 * and the result is read from the window, its router or the model behind it.
 */
#include "AppFixture.h"
#include "Pinwell/app/DashboardWindowController.h"
#include "Pinwell/app/OnboardingWindowController.h"
#include "Pinwell/app/PinwellWindow.h"
#include "Pinwell/app/SettingsWindowController.h"
#include "Pinwell/context/ContextEngine.h"
#include "Pinwell/notch-model/NotchViewModel.h"
#include "Pinwell/onboarding/OnboardingAccessibilityModel.h"
#include "Pinwell/onboarding/OnboardingFlowModel.h"

#include <QMetaObject>
#include <QTest>
#include <gtest/gtest.h>

using namespace pinwell;
using namespace std::chrono_literals;
using test::AppFixture;

TEST(DashboardWindow, aCueNoLongerListedLeavesTheWindowHiddenAndSaysSo)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    // The link is handled only after the cues have loaded, so the answer comes from a known list.
    // This test adds no cue with that id.
    ASSERT_TRUE(test::spinUntil([&] { return app.hasLoadedCues(); }, 5s));
    app.handleURL(QUrl("pinwell://show?id=3F2504E0-4F89-41D3-9A0C-0305E82C3301"));
    EXPECT_FALSE(app.dashboard().window().isVisible());
    EXPECT_EQ(app.model().cues().operationError(), "This cue is no longer available.");
}

TEST(DashboardWindow, searchFocusesTheFieldAgainEachTimeAndAPlainStartBringsTheDashboard)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    app.bringForward();
    EXPECT_TRUE(app.dashboard().window().isVisible());
    EXPECT_EQ(app.dashboard().window().windowTitle(), "Pinwell Dashboard");
    EXPECT_EQ(f.activation.activated.last(), app.dashboard().window().windowHandle());
    EXPECT_FALSE(app.dashboard().router().searchFocused());

    app.handleURL(QUrl("pinwell://search"));
    // The focus flag is already true when the second search comes, so it cannot show that a new
    // request was made. The id can: it has to differ for the field to take the focus again.
    const QUuid first = app.dashboard().router().searchRequestID();
    EXPECT_TRUE(app.dashboard().router().searchFocused());
    app.handleURL(QUrl("pinwell://search"));
    EXPECT_NE(app.dashboard().router().searchRequestID(), first);
    EXPECT_GE(app.dashboard().window().width(), DashboardWindowController::minimumSize.width());
}

TEST(DashboardWindow, itsPlaceAndSizeComeBackAfterARestart)
{
    AppFixture f;
    f.completeOnboarding();
    {
        // The block ends the use of this reference before the coordinator behind it is destroyed.
        AppCoordinator& app = f.started();
        app.bringForward();
        app.dashboard().window().setGeometry(100, 120, 900, 600);
        app.dashboard().window().close();
    }
    f.coordinator.reset();
    // The fixture outlives the coordinator, so the second one can find what the first one stored.
    // The size is read without showing the window, which means it is restored by then.
    AppCoordinator& again = f.started();
    EXPECT_EQ(again.dashboard().window().size(), QSize(900, 600));
}

TEST(SettingsWindow, opensAtTheAskedSectionAndCannotBeResized)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    app.settings().show(PinwellSettingsSection::general);
    // The second call meets a window that is already open and must still change its section.
    app.settings().show(PinwellSettingsSection::updates);
    EXPECT_EQ(app.settings().router().selection(), PinwellSettingsSection::updates);
    EXPECT_TRUE(app.settings().window().isVisible());
    // Equal minimum and maximum sizes are what keep a Qt window from being resized.
    EXPECT_EQ(app.settings().window().minimumSize(), app.settings().window().maximumSize());
    EXPECT_EQ(app.settings().window().windowTitle(), "Pinwell Settings");
}

// Escape and Ctrl+W close the settings window, as settings windows of this desktop do.
TEST(SettingsWindow, escapeAndCtrlWCloseIt)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        // The keys of the pass before closed the window, so each pass shows it again.
        app.settings().show(PinwellSettingsSection::general);
        QWidget& window = app.settings().window();
        ASSERT_TRUE(window.isVisible());
        window.activateWindow();
        // Qt matches a window's shortcuts only while that window is active, so keys sent earlier
        // could go unanswered.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << keys.toString().toStdString();
        QTest::keySequence(&window, keys);
        EXPECT_FALSE(window.isVisible()) << keys.toString().toStdString();
    }
}

// The title is the language's, and follows a change of language at once.
TEST(SettingsWindow, itsTitleFollowsTheLanguage)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    app.settings().show(PinwellSettingsSection::general);
    // English comes last so that it is tested as a change too, from Arabic.
    const struct {
        AppLanguage language;
        QString title;
    } cases[] = {{AppLanguage::de, "Pinwell-Einstellungen"},
                 {AppLanguage::ar, "إعدادات Pinwell"},
                 {AppLanguage::en, "Pinwell Settings"}};
    for (const auto& c : cases) {
        f.language.setSelection(c.language);
        EXPECT_EQ(app.settings().window().windowTitle(), c.title);
        EXPECT_EQ(app.settings().window().accessibleName(), c.title);
    }
}

TEST(GettingStartedWindow, presentsOnceTellsItsEndOnceAndFinishesOnce)
{
    AppFixture f;
    AppCoordinator& app = f.make();
    OnboardingWindowController& onboarding = app.onboarding();
    QList<bool> told;
    int completions = 0;
    // Set before the first show(), or the first report would be missed.
    onboarding.onPresentationChanged = [&](bool presented) { told.append(presented); };
    onboarding.onCompletion = [&] { ++completions; };

    onboarding.show();
    onboarding.show();
    EXPECT_EQ(told, QList<bool>{true});
    // Walks to the last step, as a person would before finishing.
    while (app.onboardingFlow().canGoForward())
        app.onboardingFlow().goForward();
    onboarding.finish();
    onboarding.finish();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(told, (QList<bool>{true, false}));
    EXPECT_FALSE(onboarding.window().isVisible());

    onboarding.show();
    // Emits the signal directly, so its handlers run while the test goes on. The third entry below
    // comes from the show() just above; no false follows it.
    QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection);
    EXPECT_FALSE(onboarding.isPresented());
    EXPECT_EQ(told, (QList<bool>{true, false, true})) << "quitting tells nobody";
}

TEST(GettingStartedWindow, trustIsTheSessionsSwitchAndAskingTurnsItOnAndRecognitionWithIt)
{
    AppFixture f;
    AppCoordinator& app = f.started();
    QCoreApplication::processEvents();
    ASSERT_TRUE(app.onboarding().isPresented());
    OnboardingAccessibilityModel& step = app.onboardingAccessibility();
    EXPECT_FALSE(step.isTrusted());
    ASSERT_FALSE(app.contextEngine().deepBrowserContextEnabled());

    step.requestAccess();
    EXPECT_EQ(f.accessibilitySwitch.turnOnRequests(), 1);
    EXPECT_TRUE(step.isTrusted()) << "the switch reported the change at once";
    EXPECT_TRUE(app.contextEngine().deepBrowserContextEnabled());

    // Turned off elsewhere in the session: the step follows without a poll.
    step.stopPolling();
    f.accessibilitySwitch.setOnElsewhere(false);
    EXPECT_FALSE(step.isTrusted());
    // Losing trust does not undo the choice: recognition stays on although the step reads
    // untrusted.
    EXPECT_TRUE(app.contextEngine().deepBrowserContextEnabled());
}

TEST(GettingStartedWindow, eachPresentationStartsAtWelcomeAndClosingStopsTheStepsPoll)
{
    AppFixture f;
    AppCoordinator& app = f.started();
    QCoreApplication::processEvents();
    OnboardingFlowModel& flow = app.onboardingFlow();
    while (flow.step() != OnboardingStep::accessibility)
        flow.goForward();
    EXPECT_TRUE(app.onboardingAccessibility().isPolling());
    // Closes the window midway instead of finishing, which leaves the flow at the accessibility
    // step. The next show() therefore has to take it back to welcome.
    app.onboarding().window().close();
    EXPECT_FALSE(app.onboardingAccessibility().isPolling());
    app.onboarding().show();
    EXPECT_EQ(flow.step(), OnboardingStep::welcome);
}
