#include "AppFixture.h"
#include "Pinwell/app/OnboardingWindowController.h"
#include "Pinwell/storage/PinwellPreferences.h"

#include <gtest/gtest.h>

using namespace pinwell;
using test::AppFixture;

namespace {

const QString paused = "Note not saved: Pinwell is paused. Resume Pinwell to leave notes.";

void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

TEST(CaptureEntry, aLeaveThatCannotBeTakenSaysWhyInADesktopNotification)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    f.bringToFront("org.example.Editor");

    app.preferences().setIsPaused(true);
    app.handleURL(QUrl("pinwell://leave?text=Buy%20milk"));
    settle();
    EXPECT_EQ(f.notificationTexts(), QStringList{paused});

    app.preferences().setIsPaused(false);
    IgnoredApplication editor{"org.example.Editor", "Editor", {}};
    app.preferences().setIgnoredApplications({editor});
    app.handleURL(QUrl("pinwell://leave?text=Buy%20milk"));
    settle();
    EXPECT_EQ(f.notificationTexts().value(1),
              "Note not saved: Pinwell ignores the app in front. Notes are not left there.");
}

TEST(CaptureEntry, aLeaveDuringGettingStartedIsRefusedAloud)
{
    AppFixture f;
    AppCoordinator& app = f.started();
    ASSERT_TRUE(app.onboarding().isPresented());
    app.handleURL(QUrl("pinwell://leave?text=Buy%20milk"));
    settle();
    EXPECT_EQ(f.notificationTexts(), QStringList{"Note not saved: Finish getting started first."});
}

TEST(CaptureEntry, theOtherEntriesStayQuietWhenTheyCannotOpen)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    app.preferences().setIsPaused(true);
    app.handleURL(QUrl("pinwell://new?text=Draft"));
    app.captureFromHotKey();
    app.captureAttachment(AttachmentType::checklist);
    settle();
    EXPECT_TRUE(f.notificationTexts().isEmpty());
}

TEST(CaptureEntry, aNotificationServerThatReadsMarkupGetsTheTextEscaped)
{
    AppFixture f;
    f.notificationServer.serverCapabilities = {"body", "body-markup"};
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    app.preferences().setIsPaused(true);
    app.handleURL(QUrl("pinwell://leave?text=%3Cb%3Ehi%3C%2Fb%3E"));
    settle();
    ASSERT_EQ(f.notificationServer.shown.size(), 1u);
    EXPECT_EQ(f.notificationServer.shown[0].body,
              QString("Pinwell is paused. Resume Pinwell to leave notes.").toHtmlEscaped());
}

TEST(CaptureEntry, aCommandWaitsAtMostOneSecondForAKnownLauncherToLeaveTheFront)
{
    AppFixture f;
    f.completeOnboarding();
    AppCoordinator& app = f.started();
    app.launcherApplicationIDs = {"org.example.Launcher"};
    f.bringToFront("org.example.Launcher", 7);
    app.preferences().setIsPaused(true);
    app.handleURL(QUrl("pinwell://leave?text=Hi"));
    settle();
    f.clock.advance(std::chrono::milliseconds(950));
    settle();
    EXPECT_TRUE(f.notificationTexts().isEmpty()) << "still waiting for the launcher";
    f.clock.advance(std::chrono::milliseconds(100));
    settle();
    EXPECT_EQ(f.notificationTexts(), QStringList{paused}) << "gave up waiting after 20 polls";
}
